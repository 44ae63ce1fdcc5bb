#include "game/runner/player_skins.h"

#include <array>

#include "engine/render/model_renderer.h"
#include "engine/scene/game_object.h"
#include "game/core/gameplay_controller.h"
#include "game/runner/player_controller.h"
#include "game/runner/runner_skin_choice.h"

namespace petloom {

namespace {
// Shirt colour of each skin; the figure's other parts keep their authored colours.
constexpr std::array<engine::Color, 8> kSkinShirt = {{
    {1.0f, 1.0f, 1.0f, 1.0f},     // the authored orange
    {0.45f, 0.75f, 1.6f, 1.0f},   // sky
    {0.55f, 1.6f, 0.6f, 1.0f},    // lime
    {1.6f, 0.55f, 1.3f, 1.0f},    // pink
    {1.5f, 1.5f, 0.4f, 1.0f},     // lemon
    {0.7f, 0.5f, 1.6f, 1.0f},     // violet
    {0.35f, 1.3f, 1.4f, 1.0f},    // teal
    {1.3f, 0.45f, 0.35f, 1.0f},   // red
}};
}  // namespace

void PlayerSkins::onEnable() {
  engine::Ref<PlayerSkins> self(this);
  hook_ = GameplayController::SkinChangedAction.add([self] {
    if (auto* s = self.get(); s && s->isActiveAndEnabled()) s->ChangeMaterials();
  });
  ChangeMaterials();
}

void PlayerSkins::onDisable() {
  GameplayController::SkinChangedAction.remove(hook_);
  hook_ = 0;
}

void PlayerSkins::ChangeMaterials() {
  applied_ = ValidCurrentSkin();
  if (engine::GameObject* root = playerMesh.get()) {
    if (engine::GameObject* body = root->findDeep("Body")) {
      if (auto* r = body->getComponentInChildren<engine::ModelRenderer>(true))
        r->tint = kSkinShirt[static_cast<std::size_t>(applied_) % kSkinShirt.size()];
    }
  }
  if (PlayerController* p = player.get()) p->CheckDefaultAttach();
}

}  // namespace petloom
