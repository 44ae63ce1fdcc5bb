#pragma once
// The badge screen: the collection with its "{0} / {1}" count, the award ceremony after
// a trainer win, the challenge button and the collect-all notice.
//
//   Init() (on every activation): the collection is read from the file BADGES in the
//     directory BADGES (a missing or damaged file: an empty collection, with the save
//     layer's warning); stored entries past the badge list count for nothing (one
//     warning); the count text and every badge's colour are refreshed.
//   Open(): the screen from the main HUD: the panel and the badges at once, nothing
//     presented; the challenge pulses when the collection is complete.
//   StartShowBadge(id, onClose): the award. An id outside the badge list is refused with
//     one warning and onClose runs at once (the battle goes on to its win screen). Else
//     badge id is marked and the file saved (earlier badges kept), a copy of it turns
//     twice (1.5 s each, linear) at the award spot with its effect, then the panel
//     scales in (0.3 s, out-back) and Show() presents the badge.
//   Show(): the badge large at the show point (0.3 s, out-back), its effect, back to its
//     place after 1.5 s over 1 s with three quick turns from 1.3 s; once back, the last
//     badge of the list makes the challenge interactable and pulsing (1.2, 0.5 s, yoyo
//     for ever), and the close button shows.
//   OnChallengeLegend(): while a badge is still missing, the collect-all notice scales
//     in (0.45 s, out-back); otherwise nothing. A tap on the notice hides it.
//   OnClose(): the screen deactivates, then the caller's callback runs once.
// All of the screen's motion runs in real time, so a paused game does not stop it.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/tween/tween.h"
#include "game/data/current_badge_data.h"

namespace engine {
class Button;
class GameObject;
class ParticleEffect;
class Text;
}  // namespace engine

namespace petloom {

class Badges;

class BadgesController : public engine::Component {
 public:
  static constexpr std::string_view BADGES = petloom::BADGES;
  static constexpr float kShowScale = 2.2f;  // how large a presented badge is at the show point

  struct Parts {
    std::vector<Badges*> badges;  // in badge-identifier order
    engine::GameObject& showPoint;
    engine::Button& challengeLengend;
    engine::Text& txtProgess;
    engine::ParticleEffect& effect;
    engine::GameObject& panelCollectBadge;
    engine::GameObject& uiPanel;
    engine::GameObject& badgeSpawnPos;
    engine::ParticleEffect& badgeEffect;
    engine::Button& close;
    engine::GameObject& badgesParent;
    engine::GameObject& stage;  // the badges' 3D set, live only while the screen is
    // Builds the figure of badge `id` under the given parent (the award copy).
    std::function<engine::GameObject&(engine::GameObject& parent, int id)> buildCopy;
  };
  void Init(Parts parts);

  int curBadgeIndex = -1;
  CurrentBadgeData badgesData;
  std::function<void()> OnCloseCallback;

  void Open();
  void StartShowBadge(int id, std::function<void()> onClose);
  void Show();
  void ActionViewBadge() { Show(); }
  void RefreshTextProgress();
  void OnChallengeLegend();
  void OnClose();

  int BadgeCount() const { return parts_ ? static_cast<int>(parts_->badges.size()) : 0; }
  // Badges of the list that are collected (entries past the list do not count).
  int CollectedCount() const;
  bool CloseShown() const;
  bool ChallengePulsing() const { return pulse_.isPlaying(); }
  bool Presenting() const { return presenting_; }
  bool NoticeShown() const;
  engine::GameObject* AwardCopy() const { return copy_.get(); }

  void onEnable() override;
  void onDisable() override;

 private:
  void Init();
  void StopMotion();
  void PutBadgesHome();
  void StartPulse();
  void ShowClose(bool on);
  std::optional<Parts> parts_;
  std::vector<engine::vec3> homes_;  // each badge's place under badgesParent
  engine::Ref<engine::GameObject> copy_;
  engine::Tween pulse_;
  bool presenting_ = false;
  bool warnedPastList_ = false;
};

}  // namespace petloom
