/*
 * Drives one chest through its locked, preview and open looks. An InitReward call closes the
 * chest, picks the face and ends in the preview or locked look; OpenChest() then runs a chain of
 * shake, open chest, delay, burst and full face. Two flags follow this: _opened is set as soon as
 * opening is asked for, while opening_ covers just the animation. Each later step of the chain
 * finds the box again through a handle and stops if it is gone.
 */
#include "game/meta/box_item.h"

#include <fmt/format.h>

#include "engine/device/language.h"
#include "engine/device/rng.h"
#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/behaviour_extension.h"
#include "game/core/localization_data.h"
#include "game/core/reduced_motion.h"
#include "game/data/pet_so.h"
#include "game/meta/reward_icons.h"

namespace petloom {

namespace {
constexpr float kShakeTime = 0.2f;
constexpr float kShakeStrength = 25.0f;
constexpr int kShakeVibrato = 30;
constexpr float kShakeRandomness = 90.0f;
constexpr float kRevealDelay = 0.25f;
constexpr float kPreviewOpacity = 0.6f;
constexpr float kBurstTime = 0.4f;

struct MoneyRoll {
  int upTo;  // the highest r of the band
  int money;
};
// Bands must stay in ascending order of upTo, because the first match wins. A uniform roll gives
// them 49, 20, 10, 10, 7 and 4 chances in 100, an average of 44.8 money per chest.
constexpr MoneyRoll kMoneyRolls[] = {{49, 20}, {69, 40}, {79, 60}, {89, 80}, {96, 100}, {100, 150}};
}  // namespace

// A roll of 75 passes the bands ending at 49 and 69, stops at 79 and yields 60. A roll above 100
// matches no band and takes the last amount.
int ChestMoneyForRoll(int r) {
  for (const MoneyRoll& band : kMoneyRolls)
    if (r <= band.upTo) return band.money;
  return kMoneyRolls[std::size(kMoneyRolls) - 1].money;
}

void BoxItem::Connect(const Links& l) {
  rewardGO_.reset(l.rewardGO);
  prizeGroup_.reset(l.prizeGroup);
  chest_.reset(l.chestImage);
  icon_.reset(l.iconImage);
  money_.reset(l.money);
  itemIcon_.reset(l.itemIcon);
  rewardText_.reset(l.rewardText);
  particles_.reset(l.openParticles);
  button_.reset(l.button);
  newPet_ = LocalizationData::Load("chest_new_pet");
  newSkin_ = LocalizationData::Load("chest_new_skin");
  // Hidden here so that the burst is not seen before the first opening.
  if (engine::GameObject* p = particles_.get()) p->setActive(false);
}

// The upper bound 101 is exclusive, which gives the rolls 1 to 100 that the bands cover.
int BoxItem::GetRandGold() const { return ChestMoneyForRoll(engine::Rng::gameplay().range(1, 101)); }

bool BoxItem::FaceShown() const {
  const engine::GameObject* face = rewardGO_.get();
  return face && face->activeSelf();
}

float BoxItem::FaceOpacity() const {
  const engine::CanvasGroup* g = prizeGroup_.get();
  return g ? g->alpha : 1.0f;
}

bool BoxItem::ChestOpenLook() const {
  const ChestLook* c = chest_.get();
  return c && c->Open();
}

bool BoxItem::ChestShown() const {
  const ChestLook* c = chest_.get();
  return c && c->gameObject().activeSelf();
}

// Switches on the one part that matches the type and switches off the other two, so a reused box
// shows nothing of its former reward.
void BoxItem::ShowFace(RewardType type) {
  face_ = type;
  if (engine::GameObject* m = money_.get()) m->setActive(type == RewardType::Money);
  if (engine::Image* i = icon_.get()) i->gameObject().setActive(type == RewardType::Pet);
  if (AttachItemIcon* a = itemIcon_.get()) a->gameObject().setActive(type == RewardType::Skin);
}

void BoxItem::InitRewardMoney(bool isPreviewPrize) {
  _opened = false;
  if (ChestLook* c = chest_.get()) c->SetOpen(false);
  ShowFace(RewardType::Money);
  _rewardGoldAmmount = GetRandGold();
  if (engine::Text* t = rewardText_.get()) {
    char buf[32];
    // The text is not null-terminated, so its length comes from the end position: "+ 150" is 5
    // characters. An int of any size fits in the 32 bytes.
    const auto r = fmt::format_to_n(buf, sizeof buf, "+ {}", _rewardGoldAmmount);
    t->setText(std::string_view(buf, r.out - buf));
  }
  isPreviewPrize ? SetPreviewPrize() : SetLockedPrize();
}

void BoxItem::InitRewardPet(const PetSO& pet, const engine::Image* picture, bool isPreviewPrize) {
  _opened = false;
  if (ChestLook* c = chest_.get()) c->SetOpen(false);
  ShowFace(RewardType::Pet);
  if (engine::Image* i = icon_.get()) {
    // Without a picture the image keeps whatever it showed before.
    if (picture) {
      i->renderTarget = picture->renderTarget;
      i->color = picture->color;
    }
  }
  (void)pet;
  if (engine::Text* t = rewardText_.get(); t && newPet_) t->setText(newPet_->ForLanguage(engine::currentLanguage()));
  isPreviewPrize ? SetPreviewPrize() : SetLockedPrize();
}

void BoxItem::InitRewardSkin(int iconItem, bool isPreviewPrize) {
  _opened = false;
  if (ChestLook* c = chest_.get()) c->SetOpen(false);
  ShowFace(RewardType::Skin);
  if (AttachItemIcon* a = itemIcon_.get()) a->Show(iconItem);
  if (engine::Text* t = rewardText_.get(); t && newSkin_) t->setText(newSkin_->ForLanguage(engine::currentLanguage()));
  isPreviewPrize ? SetPreviewPrize() : SetLockedPrize();
}

// The three Set...Prize methods change looks only. They leave _opened alone, so CanOpen() does not
// depend on which look is set.
void BoxItem::SetPreviewPrize() {
  if (engine::CanvasGroup* g = prizeGroup_.get()) g->alpha = kPreviewOpacity;
  if (ChestLook* c = chest_.get()) {
    c->SetOpen(false);
    c->gameObject().setActive(true);
  }
  if (engine::GameObject* f = rewardGO_.get()) f->setActive(true);
}

void BoxItem::SetLockedPrize() {
  if (engine::CanvasGroup* g = prizeGroup_.get()) g->alpha = 1.0f;
  if (ChestLook* c = chest_.get()) {
    c->SetOpen(false);
    c->gameObject().setActive(true);
  }
  if (engine::GameObject* f = rewardGO_.get()) f->setActive(false);
}

void BoxItem::SetUnlockPrize() {
  if (engine::CanvasGroup* g = prizeGroup_.get()) g->alpha = 1.0f;
  if (ChestLook* c = chest_.get()) {
    // The open look is set even though the chest is hidden on the next line, so ChestOpenLook()
    // reports true while ChestShown() reports false.
    c->SetOpen(true);
    c->gameObject().setActive(false);
  }
  if (engine::GameObject* f = rewardGO_.get()) f->setActive(true);
}

void BoxItem::Shake() {
  ChestLook* c = chest_.get();
  auto* rect = c ? c->gameObject().getComponent<engine::RectNode>() : nullptr;
  if (!rect) return;
  // A shake still running ends where it started, so shakes never drift the chest.
  shake_.complete();
  // ShakeScale() multiplies the strength of 25, so a scale of 0.5 would give 12.5.
  shake_ = engine::tw::shakeAnchor(*rect, kShakeTime, kShakeStrength * ShakeScale(), kShakeVibrato, kShakeRandomness,
                                   true);
}

void BoxItem::TryOpen() { Shake(); }

void BoxItem::TryOpenChest() {
  if (_opened) return;
  TryOpen();
}

void BoxItem::OpenChest(std::function<void()> doneOpen) {
  // Set before any motion, so CanOpen() is already false and TryOpenChest() ignores presses during
  // the animation.
  _opened = true;
  DoOpen(std::move(doneOpen));
}

void BoxItem::DoOpen(std::function<void()> doneOpen) {
  opening_ = true;
  Shake();
  engine::Ref<BoxItem> self(this);
  // The lambda is mutable because it moves the callback on into the delayed step; it is therefore
  // good for a single run.
  auto reveal = [self, done = std::move(doneOpen)]() mutable {
    BoxItem* box = self.get();
    if (!box) return;
    if (ChestLook* c = box->chest_.get()) c->SetOpen(true);
    box->reveal_ = BehaviourExtension::CallWithDelayTime(*box, kRevealDelay, [self, done = std::move(done)] {
      BoxItem* b = self.get();
      if (!b) return;
      if (engine::GameObject* p = b->particles_.get()) {
        p->setActive(true);
        p->transform().setLocalScale(engine::vec3(0.5f));
        b->burst_.kill();
        b->burst_ = engine::tw::scale(*p, engine::vec3(1.4f), kBurstTime).ease(engine::Ease::OutQuad).onComplete(
            [self] {
              if (BoxItem* bb = self.get())
                if (engine::GameObject* pp = bb->particles_.get()) pp->setActive(false);
            });
      }
      b->SetUnlockPrize();
      // Cleared before the callback, so a callback that hides the popup does not make onDisable()
      // treat this opening as cut short. The callback runs as the burst starts, not after its 0.4
      // s.
      b->opening_ = false;
      if (done) done();
    });
  };
  // Shake() starts nothing when the chest or its rect is missing. The reveal then runs directly,
  // so the opening still goes on to its end.
  if (shake_.isPlaying()) {
    shake_.onComplete(std::move(reveal));
  } else {
    reveal();
  }
}

void BoxItem::onDisable() {
  // The cancel has to follow the shake's completion, so that a delayed reveal scheduled by that
  // completion is cancelled too. The callback of an opening cut short in this way is not called.
  shake_.complete();
  burst_.kill();
  BehaviourExtension::Cancel(reveal_);
  if (engine::GameObject* p = particles_.get()) p->setActive(false);
  // An opening cut short by the popup closing shows its chest open next time it is seen.
  if (opening_) {
    opening_ = false;
    SetUnlockPrize();
  }
}

void BoxItem::onDestroy() {
  shake_.kill();
  burst_.kill();
}

}  // namespace petloom
