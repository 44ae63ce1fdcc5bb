#pragma once
// The first-pet choice on the main screen: three starter cards (catalogue indexes 0,
// 1 and 2), the third behind a rewarded advert, and a confirm button.
//   onEnable: the advert marker shows, confirm is not interactable, every selection
//     marker is hidden, ShowPetCameraAction(true), the follower nest enters its select
//     mode. onDisable: the nest leaves it.
//   OnClick_Select(id): id 2 while the advert marker shows asks for one rewarded
//     advert; when it rewards: "rw_choose_monster_start", Select(2), the marker hides
//     (starter 2 is then free for the rest of this showing). A press while that
//     advert is up is ignored, so one advert pays once; an advert that does not
//     reward keeps the marker. Any other id (or 2 once paid): Select(id).
//   Select(id): currentid = id; confirm interactable; only marker id shows;
//     PetFollowChangedAction(id), so the starter follows the cart at once.
//   OnClick_Confirm(): only with a choice. Keeps it (first_monster_choice.h: the pet,
//     then CurrentPetFollow, then FirstMonsterId), raises RestartGame,
//     ShowPetCameraAction(false) and deactivates. A failed write leaves the popup up.
// currentid is -1 until a starter is chosen.
#include <array>
#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class CanvasGroup;
class Button;
class GameObject;
}  // namespace engine

namespace petloom {

class FirstMonsterPopup : public engine::Component {
 public:
  // Asks for a rewarded advert: `reward` runs once when it was watched to the end,
  // `notRewarded` when none could be shown or it closed without rewarding.
  using RewardRequest = std::function<void(std::function<void()> reward, std::function<void()> notRewarded)>;

  struct FollowerNest {
    std::function<void()> StartSelectPetFollow;
    std::function<void()> StopSelectPetFollow;
  };

  struct Parts {
    FollowerNest petFollowNest;  // either may be empty (no nest in the scene)
    engine::GameObject* ads = nullptr;  // the advert marker on the third starter
    engine::Button* confirm = nullptr;
    std::array<engine::GameObject*, 3> selecteds{};  // one selection marker per starter
    RewardRequest showReward;  // none: the game's rewarded advert
    engine::CanvasGroup* confirmLook = nullptr;  // fades confirm while it takes no press
    engine::GameObject* startHint = nullptr;     // the run's "tap to start", hidden behind the choice
  };
  // Once, by the popup's builder.
  void Connect(Parts parts);

  void OnClick_Select(int id);
  void OnClick_Confirm();

  int CurrentId() const { return currentid; }
  bool AdvertPending() const { return advertPending_; }
  bool AdsMarkerShown() const;

  void onEnable() override;
  void onDisable() override;

 private:
  void Select(int id);
  void SetConfirmEnabled(bool enabled);

  FollowerNest petFollowNest_;
  engine::Ref<engine::GameObject> ads_;
  engine::Ref<engine::Button> confirm_;
  engine::Ref<engine::CanvasGroup> confirmLook_;
  engine::Ref<engine::GameObject> startHint_;
  std::array<engine::Ref<engine::GameObject>, 3> selecteds_{};
  RewardRequest showReward_;
  int currentid = -1;
  bool advertPending_ = false;
  unsigned showing_ = 0;  // one per activation; an advert from an earlier showing pays nothing
};

}  // namespace petloom
