#pragma once
// Builds the lucky wheel's station on an island: a wooden stand holding a wheel of
// shapes upright, facing the island's front (-z of the stand), the area pad in front
// of it under the station's prompt (with a sign), and the camera that looks at the
// wheel while it spins. On the land's screen canvas: the touch blocker of a spin with
// the drawn wheel that turns (wedges, icons, labels, pointer; the stand's wheel turns
// with it), the offer popup and the prize popup, in that order so the prize popup is
// above the blocker.
#include <vector>

#include "engine/math/types.h"
#include "engine/scene/world.h"
#include "game/meta/lucky_wheel_settings.h"

namespace engine {
class Button;
}

namespace petloom {

class BaseInteraction;
class LuckyWheelPopup;
class LuckyWheelPrizePopup;
class PokemonLuckySpin;

struct LuckyWheelStation {
  PokemonLuckySpin* spin = nullptr;
  LuckyWheelPopup* offerPopup = nullptr;
  LuckyWheelPrizePopup* prizePopup = nullptr;
  BaseInteraction* area = nullptr;
  engine::Button* offerClaim = nullptr;
  engine::Button* offerClose = nullptr;
  engine::Button* prizeClaim = nullptr;
  engine::GameObject* root = nullptr;
};

// `position` and `yaw` place the stand on `island`; the area fills in `areaTime` s and
// is appended to `areas`.
LuckyWheelStation BuildLuckyWheelStation(engine::World& world, engine::GameObject& island, engine::GameObject& hudCanvas,
                                         engine::vec3 position, float yaw, const LuckyWheelSettings& settings,
                                         float areaTime, std::vector<BaseInteraction*>& areas);

}  // namespace petloom
