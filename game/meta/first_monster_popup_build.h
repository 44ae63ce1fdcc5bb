#pragma once
// Builds the first-pet choice on its own canvas under `parent`, hidden until the main
// HUD opens it: a title, three starter cards (the pet's icon, its name, a selection
// marker; the third with the advert marker), a confirm button. The scene below stays
// visible above the cards, where the pet camera shows the chosen starter; a clear
// backdrop keeps touches off the run until a choice is confirmed.
#include "engine/scene/world.h"
#include "game/meta/first_monster_popup.h"

namespace petloom {

class AutoplayBot;

struct FirstMonsterPopupOptions {
  int sortingOrder = 70;
  FirstMonsterPopup::FollowerNest petFollowNest;
  FirstMonsterPopup::RewardRequest showReward;  // none: the game's rewarded advert
  AutoplayBot* bot = nullptr;  // with --autoplay: it takes the free first starter and confirms
  engine::GameObject* startHint = nullptr;  // the run's start hint, hidden while the choice shows
};
FirstMonsterPopup& BuildFirstMonsterPopup(engine::World& w, engine::GameObject* parent,
                                          FirstMonsterPopupOptions options);

}  // namespace petloom
