#pragma once
// Builds the badge screen: its interface under a canvas node, and the badges' 3D set far
// from everything else, seen by a camera of its own that draws into a render target the
// panel shows. The same screen serves the battle's award and the main HUD's button.
// The set lives only while the screen is open, so a closed screen costs nothing.
#include "engine/scene/world.h"
#include "game/meta/badge_list.h"

namespace petloom {

class BadgesController;

struct BadgeScreenOptions {
  const std::vector<BadgeLook>* badges = nullptr;  // none: the shipped list
  // Where the award copy turns; none: in front of the set's camera. In the battle it
  // stands in the arena before the badge view.
  engine::GameObject* awardSpot = nullptr;
  engine::GameObject* worldParent = nullptr;  // the 3D set's parent (none: the scene root)
};

inline constexpr int kBadgeStageLayer = 11;
inline constexpr int kBadgeViewSide = 900;  // pixels of the set's picture

// The screen root ("BadgeScreen", inactive) is built under `uiParent`.
BadgesController& BuildBadgeScreen(engine::World& w, engine::GameObject& uiParent, const BadgeScreenOptions& options);

}  // namespace petloom
