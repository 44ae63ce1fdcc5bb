/*
 * Drives the badge screen, both for browsing the collection and for presenting a new award. Open
 * shows the panel at once. StartShowBadge saves the award, turns a copy of the badge at the spawn,
 * then brings in the panel, where Show flies the badge from the show point to its place and gives
 * the close button back. Enabling the screen reads the collection and turns the stage on;
 * disabling it stops the motion and resets the badges. Init(Parts) has to come first, since parts_
 * is empty until then.
 */
#include "game/meta/badges_controller.h"

#include <string>

#include "engine/fx/particle_effect.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/tween/builders.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/storage/save_refusals.h"
#include "game/meta/badges.h"

namespace petloom {

namespace {

using engine::Ease;
using engine::GameObject;
using engine::Loop;
using engine::vec3;
namespace tw = engine::tw;

// Seconds for one turn; the copy makes two, so the panel comes in after 3 seconds.
constexpr float kCopyTurn = 1.5f;
constexpr float kPanelIn = 0.3f;
constexpr float kShowIn = 0.3f;
constexpr float kBackDelay = 1.5f;
constexpr float kBackMove = 1.0f;
// The turns begin 0.2 seconds before the flight home, which waits kBackDelay.
constexpr float kQuickTurnDelay = 1.3f;
constexpr float kQuickTurn = 0.25f;
constexpr float kNoticeIn = 0.45f;
constexpr float kPulseScale = 1.2f;
constexpr float kPulseTime = 0.5f;
// Longer than the copy's 3 seconds of turning, so the completion that opens the panel comes before
// the copy is destroyed.
constexpr float kCopyLife = 5.0f;

}  // namespace

void BadgesController::Init(Parts parts) {
  parts_.emplace(std::move(parts));
  homes_.clear();
  // The places are read from where the badges stand now, so Init has to run before anything moves
  // them. A null badge still gets an entry, which keeps homes_ in step with the badge ids.
  for (Badges* b : parts_->badges) homes_.push_back(b ? b->transform().localPosition() : vec3(0.0f));
  // Listeners are added and not replaced, so a second Init(Parts) would make each press act twice.
  parts_->challengeLengend.onClick.add([this] { OnChallengeLegend(); });
  parts_->close.onClick.add([this] { OnClose(); });
  if (auto* notice = parts_->panelCollectBadge.getComponent<engine::Button>())
    notice->onClick.add([this] { if (parts_) parts_->panelCollectBadge.setActive(false); });
  parts_->panelCollectBadge.setActive(false);
  parts_->stage.setActive(gameObject().activeInHierarchy());
}

void BadgesController::onEnable() {
  if (!parts_) return;
  parts_->stage.setActive(true);
  Init();
}

void BadgesController::onDisable() {
  if (!parts_) return;
  // The tweens are stopped before the badges go home; one still running would move its badge away
  // again.
  StopMotion();
  PutBadgesHome();
  parts_->stage.setActive(false);
  // The award copy goes with the screen, so nothing of it stays in the view behind.
  if (GameObject* copy = copy_.get()) gameObject().world().destroy(*copy);
  copy_.reset();
}

int BadgesController::CollectedCount() const {
  int n = 0;
  for (int i = 0; i < BadgeCount(); ++i) n += badgesData.IsCollected(i) ? 1 : 0;
  return n;
}

void BadgesController::Init() {
  const int count = BadgeCount();
  badgesData = LoadBadges(count);
  // The collection is read at each opening, so the flag keeps this warning to one per controller.
  if (!warnedPastList_) {
    for (std::size_t i = static_cast<std::size_t>(count); i < badgesData.data.size(); ++i)
      if (badgesData.data[i] > 0) {
        engine::Log::warnf("badges: the badge file holds badge {} past the {} of the list; it counts for nothing",
                           i, count);
        warnedPastList_ = true;
        break;
      }
  }
  RefreshTextProgress();
  for (int i = 0; i < count; ++i)
    if (Badges* b = parts_->badges[static_cast<std::size_t>(i)]) {
      b->unlocked = badgesData.IsCollected(i);
      b->Refresh();
    }
}

void BadgesController::RefreshTextProgress() {
  if (!parts_) return;
  // "{0} / {1}": written in place, the screen opens without building a string.
  std::string& s = parts_->txtProgess.text;
  s.clear();
  s += std::to_string(CollectedCount());
  s += " / ";
  s += std::to_string(BadgeCount());
}

void BadgesController::Open() {
  if (!parts_) return;
  // Clears what an earlier award may have left, so closing a plain visit runs no old callback.
  curBadgeIndex = -1;
  OnCloseCallback = nullptr;
  gameObject().setActive(true);
  parts_->badgesParent.setActive(true);
  parts_->uiPanel.setActive(true);
  parts_->uiPanel.transform().setLocalScale(vec3(1.0f));
  ShowClose(true);
  // Enabling the screen has just read the collection, so the count is fresh. The first test keeps
  // an empty list, where 0 equals 0, from pulsing.
  if (BadgeCount() > 0 && CollectedCount() == BadgeCount()) StartPulse();
}

void BadgesController::StartShowBadge(int id, std::function<void()> onClose) {
  if (!parts_ || id < 0 || id >= BadgeCount()) {
    engine::Log::warnf("badges: no badge {} among the {} of the list; nothing awarded", id, BadgeCount());
    // The caller may be waiting for the ceremony to end, so a refused award still reports back at
    // once.
    if (onClose) onClose();
    return;
  }
  gameObject().setActive(true);  // reads the collection
  // An already active screen is not enabled again, so motion left from an earlier show is ended
  // here.
  StopMotion();
  PutBadgesHome();
  parts_->badgesParent.setActive(false);
  parts_->uiPanel.setActive(false);
  parts_->panelCollectBadge.setActive(false);
  ShowClose(false);
  presenting_ = true;
  OnCloseCallback = std::move(onClose);

  badgesData.Award(id);
  if (!SaveBadges(badgesData))
    engine::saving::noteUnsaved(fmt::format(
        "badges: badge {} could not be saved; it shows now and is awarded again next win", id));
  curBadgeIndex = id;
  Init();

  // A second award may come before the first copy's time is up; two copies would turn in the same
  // spot.
  if (GameObject* old = copy_.get()) gameObject().world().destroy(*old);
  GameObject& copy = parts_->buildCopy(parts_->badgeSpawnPos, id);
  // The copy takes the spawn's layer, so the camera that sees the spawn sees it too.
  copy.setLayer(parts_->badgeSpawnPos.layer(), true);
  copy.transform().setLocalPosition(vec3(0.0f, 1.0f, 0.0f));
  copy_.reset(&copy);
  parts_->badgeEffect.restart();
  tw::rotateBy(copy, vec3(0.0f, 360.0f, 0.0f), kCopyTurn)
      .ease(Ease::Linear)
      .loops(2, Loop::Incremental)
      .unscaled()
      .onComplete([this] {
        if (!parts_) return;
        parts_->badgesParent.setActive(true);
        parts_->uiPanel.setActive(true);
        parts_->uiPanel.transform().setLocalScale(vec3(0.0f));
        tw::scale(parts_->uiPanel, 1.0f, kPanelIn).ease(Ease::OutBack).unscaled();
        Show();
      });
  gameObject().world().destroy(copy, kCopyLife);
}

void BadgesController::Show() {
  if (!parts_ || curBadgeIndex < 0 || curBadgeIndex >= BadgeCount()) return;
  Badges* badge = parts_->badges[static_cast<std::size_t>(curBadgeIndex)];
  if (!badge) return;
  GameObject& obj = badge->gameObject();
  // A second Show() starts over from the badge's own place, not from mid-flight.
  tw::killTarget(&obj);
  const std::size_t at = static_cast<std::size_t>(curBadgeIndex);
  if (at < homes_.size()) obj.transform().setLocalPosition(homes_[at]);
  obj.transform().setLocalEulerAngles(vec3(0.0f));
  // The world position is read after the reset and before the jump to the show point; in any other
  // order the badge would fly back to a wrong place.
  const vec3 home = obj.transform().position();
  RefreshTextProgress();
  obj.transform().setPosition(parts_->showPoint.transform().position());
  obj.transform().setLocalScale(vec3(0.0f));
  presenting_ = true;
  // Kept by value, because OnClose sets curBadgeIndex back to -1.
  const int index = curBadgeIndex;
  tw::scale(obj, kShowScale, kShowIn).ease(Ease::OutBack).unscaled().onComplete([this, &obj, home, index] {
    if (!parts_) return;
    parts_->effect.restart();
    tw::move(obj, home, kBackMove).delay(kBackDelay).unscaled().onComplete([this, index] {
      presenting_ = false;
      if (index == BadgeCount() - 1) StartPulse();
      // Hidden since StartShowBadge; it comes back once the badge has landed.
      ShowClose(true);
    });
    tw::scale(obj, 1.0f, kBackMove).delay(kBackDelay).unscaled();
    tw::rotateBy(obj, vec3(0.0f, 360.0f, 0.0f), kQuickTurn)
        .delay(kQuickTurnDelay)
        .ease(Ease::Linear)
        .loops(3, Loop::Incremental)
        .unscaled();
  });
}

void BadgesController::OnChallengeLegend() {
  if (!parts_) return;
  // The notice says every badge is needed first: it shows while one is missing.
  if (CollectedCount() >= BadgeCount()) return;
  GameObject& notice = parts_->panelCollectBadge;
  notice.setActive(true);
  notice.transform().setLocalScale(vec3(0.0f));
  tw::scale(notice, 1.0f, kNoticeIn).ease(Ease::OutBack).unscaled();
}

void BadgesController::OnClose() {
  if (!parts_ || !gameObject().activeSelf()) return;
  gameObject().setActive(false);
  curBadgeIndex = -1;
  presenting_ = false;
  // The callback is moved out and the member emptied before the call, so a callback that starts
  // the next award can store a new one without losing it.
  auto callback = std::move(OnCloseCallback);
  OnCloseCallback = nullptr;
  if (callback) callback();
}

bool BadgesController::CloseShown() const {
  return parts_ && parts_->close.gameObject().activeInHierarchy();
}

bool BadgesController::NoticeShown() const {
  return parts_ && parts_->panelCollectBadge.activeInHierarchy();
}

void BadgesController::StopMotion() {
  if (!parts_) return;
  // The endless pulse would otherwise go on changing the button's scale after the reset below.
  pulse_.kill();
  for (Badges* b : parts_->badges)
    if (b) tw::killTarget(&b->gameObject());
  tw::killTarget(&parts_->uiPanel);
  tw::killTarget(&parts_->panelCollectBadge);
  tw::killTarget(&parts_->challengeLengend.gameObject());
  // A killed tween can leave its target part way, for example a panel at half size, so the scales
  // are put back by hand.
  parts_->challengeLengend.gameObject().transform().setLocalScale(vec3(1.0f));
  parts_->uiPanel.transform().setLocalScale(vec3(1.0f));
}

void BadgesController::PutBadgesHome() {
  // Reads parts_ unchecked; both callers test it first.
  for (std::size_t i = 0; i < parts_->badges.size() && i < homes_.size(); ++i)
    if (Badges* b = parts_->badges[i]) {
      b->transform().setLocalPosition(homes_[i]);
      b->transform().setLocalScale(vec3(1.0f));
      b->transform().setLocalEulerAngles(vec3(0.0f));
    }
}

void BadgesController::StartPulse() {
  engine::Button& challenge = parts_->challengeLengend;
  challenge.interactable = true;
  // A pulse already running is left alone, so two tweens never pull at the same scale.
  if (pulse_.isPlaying()) return;
  challenge.gameObject().transform().setLocalScale(vec3(1.0f));
  // Swings between 1 and 1.2, half a second each way, until StopMotion kills it.
  pulse_ = tw::scale(challenge.gameObject(), kPulseScale, kPulseTime).loops(-1, Loop::Yoyo).unscaled();
}

void BadgesController::ShowClose(bool on) { parts_->close.gameObject().setActive(on); }

}  // namespace petloom
