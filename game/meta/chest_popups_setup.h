#pragma once
// Builds the chest popup and the collected-item popup on a screen canvas, in the look
// of the land's popups (dimmed backdrop, white rounded panel, ribbon title). The chest
// popup lays its chests out in rows of three under the best reward, with the key row
// and the buttons below; every face is drawn (the coin, the pet's picture, the attach
// item's icon). Both start hidden.
#include "engine/scene/world.h"
#include "game/meta/chest_settings.h"

namespace petloom {

class ChestRewardPopup;
class SkinCollectedPopup;

struct ChestPopups {
  ChestRewardPopup* chests = nullptr;
  SkinCollectedPopup* collected = nullptr;
};

ChestPopups BuildChestPopups(engine::World& w, engine::GameObject& canvas, const ChestSettings& settings);

}  // namespace petloom
