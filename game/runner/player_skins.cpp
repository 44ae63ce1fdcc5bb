/*
 * Dresses the figure in the stored skin, then lets the runner check its head decoration against
 * the new look. The hook lives from enable to disable.
 */
#include "game/runner/player_skins.h"

#include "engine/scene/game_object.h"
#include "game/core/gameplay_controller.h"
#include "game/runner/player_controller.h"
#include "game/data/stored_choices.h"
#include "game/runner/runner_skin_look.h"

namespace petloom {


void PlayerSkins::onEnable() {
  engine::Ref<PlayerSkins> self(this);
  hook_ = GameplayController::SkinChangedAction.add([self] {
    if (auto* s = self.get(); s && s->isActiveAndEnabled()) s->ChangeMaterials();
  });
  // Needed besides the hook, since a skin changed while this was disabled reached no handler.
  ChangeMaterials();
}

void PlayerSkins::onDisable() {
  GameplayController::SkinChangedAction.remove(hook_);
  hook_ = 0;
}

void PlayerSkins::ChangeMaterials() {
  applied_ = ValidCurrentSkin();
  if (engine::GameObject* root = playerMesh.get()) ApplySkinLook(*root, applied_);
  if (PlayerController* p = player.get()) p->CheckDefaultAttach();
}

}  // namespace petloom
