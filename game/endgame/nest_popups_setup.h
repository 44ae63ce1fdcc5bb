#pragma once
// Builds the nests' two shared popups on the land's screen canvas, in the look of the
// land's other popups (dimmed backdrop, white rounded panel, ribbon title): the instant
// upgrade offer (the pet's picture inside the outline that runs down, the gain row, the
// advert button) and the egg-unlock offer (the egg's picture and the advert button).
// Both start hidden. Also registers the inline heart and sword icons of the texts.
#include "engine/scene/world.h"

namespace petloom {

class EggUnlockPopup;
class InstantUpgradePopup;

struct NestPopups {
  InstantUpgradePopup* instantUpgradePopup = nullptr;
  EggUnlockPopup* eggUnlockPopup = nullptr;
};

NestPopups BuildNestPopups(engine::World& w, engine::GameObject& canvas);

}  // namespace petloom
