#include "game/meta/shop_icons.h"

#include "game/meta/game_icons.h"

#include <array>

#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "game/battle/battle_pet_icon.h"
#include "game/data/pet_so.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

// The shirts of the runner's skins as they read on screen, then a hat per skin.
constexpr std::array<unsigned, 8> kShirts = {0xff9a3c, 0x6fb6ff, 0x74d96b, 0xff7fd0,
                                             0xf2e24a, 0xa888ff, 0x49d1d6, 0xe85d4a};
constexpr std::array<unsigned, 5> kHats = {0x5a3d8a, 0x2f4f7f, 0x7a1f33, 0x1b5e20, 0x333333};

engine::Image& part(engine::World& w, engine::GameObject& parent, const char* name, engine::vec2 anchor,
                    engine::vec2 size, unsigned colour, float radius) {
  return ui::image(ui::node(w, parent, name, anchor, {0, 0}, size), ui::hex(colour), radius, false);
}

void show(engine::Image* i, bool on) {
  if (i) i->gameObject().setActive(on);
}

}  // namespace

engine::Color SkinIconShirt(int id) {
  return ui::hex(kShirts[static_cast<std::size_t>(id < 0 ? 0 : id) % kShirts.size()]);
}

void ShopIcon::Build(engine::World& w, engine::GameObject& icon, engine::vec2 size) {
  const float s = size.x < size.y ? size.x : size.y;
  body_ = &part(w, icon, "Body", {0.5f, 0.3f}, {s * 0.5f, s * 0.42f}, 0xff9a3c, s * 0.16f);
  head_ = &part(w, icon, "Head", {0.5f, 0.64f}, {s * 0.34f, s * 0.34f}, 0xffd7b0, s * 0.17f);
  brim_ = &part(w, icon, "Brim", {0.5f, 0.76f}, {s * 0.46f, s * 0.07f}, 0x5a3d8a, s * 0.035f);
  hat_ = &part(w, icon, "Hat", {0.5f, 0.84f}, {s * 0.28f, s * 0.16f}, 0x5a3d8a, s * 0.05f);
  shell_ = &part(w, icon, "Shell", {0.5f, 0.48f}, {s * 0.56f, s * 0.72f}, 0xfff3d6, s * 0.28f);
  spotA_ = &part(w, icon, "SpotA", {0.4f, 0.56f}, {s * 0.14f, s * 0.14f}, 0x7fb8ff, s * 0.07f);
  spotB_ = &part(w, icon, "SpotB", {0.6f, 0.38f}, {s * 0.18f, s * 0.18f}, 0x7fb8ff, s * 0.09f);
  picture_ = &part(w, icon, "Picture", {0.5f, 0.5f}, {s, s}, 0xffffff, s * 0.1f);
}

void ShopIcon::ShowSkinParts(bool on) {
  show(head_, on);
  show(body_, on);
  show(hat_, on);
  show(brim_, on);
  show(shell_, !on);
  show(spotA_, !on);
  show(spotB_, !on);
  show(picture_, false);
}

// The game's picture of a skin or egg, where the icon atlas has one; the drawn parts
// are the stand-in.
bool ShopIcon::ShowPicture(IconKind kind, int id) {
  if (!picture_ || !GameIcons::Show(*picture_, kind, id)) return false;
  ShowSkinParts(false);
  show(shell_, false);
  show(spotA_, false);
  show(spotB_, false);
  show(picture_, true);
  return true;
}

void ShopIcon::PaintSkin(int id) {
  if (ShowPicture(IconKind::Skin, id)) return;
  ShowSkinParts(true);
  if (!body_) return;
  body_->color = SkinIconShirt(id);
  // The first skin goes bare-headed; the others wear a hat of their own.
  const engine::Color hat = ui::hex(kHats[static_cast<std::size_t>(id < 0 ? 0 : id) % kHats.size()]);
  hat_->color = hat;
  brim_->color = hat;
  show(hat_, id > 0);
  show(brim_, id > 0);
}

void ShopIcon::PaintEgg(const PetSO* pet, engine::RenderTargetId picture) {
  if (pet && ShowPicture(IconKind::Egg, pet->petID)) return;
  ShowSkinParts(false);
  if (!shell_) return;
  if (picture.valid()) {
    picture_->renderTarget = picture;
    show(picture_, true);
    show(shell_, false);
    show(spotA_, false);
    show(spotB_, false);
    return;
  }
  const engine::Color body = PetBodyColor(pet);
  // A pale shell in the pet's colour, so every egg reads as an egg first.
  shell_->color = engine::Color(0.55f + body.r * 0.45f, 0.55f + body.g * 0.45f, 0.55f + body.b * 0.45f, 1.0f);
  spotA_->color = body;
  spotB_->color = body;
}

}  // namespace petloom
