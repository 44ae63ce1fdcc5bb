#pragma once
// Builders of the shop screen and the pet selection panel, each on its own canvas
// under `parent`, both hidden until something opens them (Show()). The main screen's
// buttons open them; nothing here adds a button to it.
//   ShopScreen& shop = BuildShopScreen(w, &gameplay, {});
//   PetSelectPanel& pets = BuildPetSelectPanel(w, &gameplay, {.petFollowNest = ...});
#include "engine/scene/world.h"
#include "game/meta/pet_select_panel.h"
#include "game/meta/shop_grid_sizes.h"
#include "game/meta/shop_screen.h"

namespace petloom {

struct ShopScreenOptions {
  int sortingOrder = 60;
  bool gridFromContent = true;  // the slots of assets/config/shop_screen.json
  ShopGridSizes grid;           // used when not from content
  engine::Rng* rng = nullptr;   // the draw's picks; none: the gameplay stream
  ShopScreen::RewardRequest showReward;
  std::function<bool()> advertShowing;
  std::function<void()> onBack;  // after the close button hid the screen (the main HUD's back)
};
ShopScreen& BuildShopScreen(engine::World& w, engine::GameObject* parent, ShopScreenOptions options);

struct PetSelectOptions {
  int sortingOrder = 61;
  int slots = 0;  // 0: one per follower pet of the catalogue
  PetSelectPanel::FollowerNest petFollowNest;
  std::function<void()> onBack;  // after the close button hid the panel (the main HUD's back)
};
PetSelectPanel& BuildPetSelectPanel(engine::World& w, engine::GameObject* parent, PetSelectOptions options);

}  // namespace petloom
