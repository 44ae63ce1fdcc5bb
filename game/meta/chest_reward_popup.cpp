/*
 * Runs one visit to a chest popup, in which keys are traded for prizes. Connect stores the links
 * and hooks the buttons; OnPreShow then calls Init, which resets the visit. OpenChest takes a key
 * and pays at once, while AfterOpening, called back by the box, updates the buttons and hides the
 * best reward in a chest the first time the keys run out. An advert's reward reaches
 * GrantThreeKeys, which refills the keys so the cycle can repeat. `_currentKey` decides what a tap
 * does, and `done_` makes late taps and callbacks harmless once the visit has ended.
 */
#include "game/meta/chest_reward_popup.h"

#include <algorithm>

#include "engine/device/rng.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/storage/save_refusals.h"
#include "game/core/advanced_observer.h"
#include "game/core/game_events.h"
#include "game/data/game_configs_so.h"
#include "game/data/pet_so.h"
#include "game/data/preferences_manager.h"
#include "game/data/wallet.h"
#include "game/endgame/nest_pet_portrait.h"
#include "game/endgame/rewarded_press.h"
#include "game/meta/reward_icons.h"
#include "game/services/analytics_manager.h"

namespace petloom {

namespace {
// Keys paid by one rewarded advert, whatever the number of slots. With 2 slots and an empty store,
// 3 keys are stored, 2 slots light up, and 1 key is still stored after both are used.
constexpr int kAdvertKeys = 3;
}  // namespace

void ChestRewardPopup::Connect(const Links& l) {
  buyKeyButton_.reset(l.buyKeyButton);
  closeButton_.reset(l.closeButton);
  noTksButton_.reset(l.noTksButton);
  bestRewardHolder_.reset(l.bestRewardHolder);
  bestRewardImage_.reset(l.bestRewardImage);
  portrait_.reset(l.bestRewardPortrait);
  bestItem_.reset(l.bestRewardItem);
  keyHolder_.reset(l.keyHolder);
  items_.clear();
  for (BoxItem* b : l.items) items_.emplace_back(b);
  keys_.clear();
  for (KeySlotIcon* k : l.keys) keys_.emplace_back(k);
  if (keys_.empty())
    engine::Log::warnf("ChestRewardPopup \"{}\": no key slots; the chests are never offered", gameObject().name());
  if (items_.empty())
    engine::Log::warnf("ChestRewardPopup \"{}\": no chests; the chests are never offered", gameObject().name());

  engine::Ref<ChestRewardPopup> self(this);
  // A missing button still pushes 0, so `hooks_` keeps the order buy, close, no thanks, by which
  // onDestroy pairs each id with its button.
  auto hook = [&](engine::Button* b, auto fn) {
    if (b) hooks_.push_back(b->onClick.add([self, fn] {
      if (auto* p = self.get()) (p->*fn)();
    }));
    else hooks_.push_back(0);
  };
  hook(buyKeyButton_.get(), &ChestRewardPopup::OnClick_Buy3Key);
  hook(closeButton_.get(), &ChestRewardPopup::OnClick_NoThanks);
  hook(noTksButton_.get(), &ChestRewardPopup::OnClick_NoThanks);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    engine::Button* b = items_[i] ? items_[i]->Button() : nullptr;
    // Copied into the handler, so a button keeps its own chest's index after the loop moves on.
    const int index = static_cast<int>(i);
    if (b) b->onClick.add([self, index] {
      if (auto* p = self.get()) p->OpenChest(index);
    });
  }
}

void ChestRewardPopup::onDestroy() {
  engine::Button* buttons[] = {buyKeyButton_.get(), closeButton_.get(), noTksButton_.get()};
  for (std::size_t i = 0; i < hooks_.size() && i < std::size(buttons); ++i)
    if (buttons[i] && hooks_[i]) buttons[i]->onClick.remove(hooks_[i]);
  BasePopup::onDestroy();
}

// The slot test is needed because with no slots a stored count of 0 would already satisfy the
// comparison. With 3 slots, 2 keys are refused and 3 accepted.
bool ChestRewardPopup::CanShowPopup() const {
  const int slots = KeySlots();
  return slots > 0 && !items_.empty() && Wallet::Keys() >= slots;
}

void ChestRewardPopup::OnPreShow() { Init(); }

// Turns a key count into the index of the last lit slot, with -1 for no key. With 3 slots, 0 keys
// give -1, 2 give 1 and 5 give 2. With 0 slots both bounds are -1, so the range stays valid.
int ChestRewardPopup::ClampKey(int keys, int slots) { return std::clamp(keys - 1, -1, slots - 1); }

BoxItem* ChestRewardPopup::Item(int i) const {
  if (i < 0 || i >= static_cast<int>(items_.size())) return nullptr;
  return items_[static_cast<std::size_t>(i)].get();
}

bool ChestRewardPopup::KeyLit(int i) const {
  if (i < 0 || i >= KeySlots()) return false;
  const KeySlotIcon* k = keys_[static_cast<std::size_t>(i)].get();
  return k && k->Lit();
}

bool ChestRewardPopup::Shown(const engine::Button* b) const { return b && b->gameObject().activeSelf(); }

bool ChestRewardPopup::KeyRowShown() const {
  const engine::GameObject* k = keyHolder_.get();
  return k && k->activeSelf();
}

bool ChestRewardPopup::BestRewardShown() const {
  const engine::GameObject* h = bestRewardHolder_.get();
  return h && h->activeSelf();
}

void ChestRewardPopup::ShowButton(engine::Button* b, bool on) {
  if (b) b->gameObject().setActive(on);
}

void ChestRewardPopup::Init() {
  done_ = false;
  advertPlaying_ = false;  // each visit starts with the advert button free
  for (auto& item : items_)
    if (BoxItem* b = item.get()) b->InitRewardMoney(false);
  // Must come after the chests are reset and before SetupOpenChest, which asks the chests whether
  // one can open and lights the slots from `_currentKey`.
  _currentKey = ClampKey(Wallet::Keys(), KeySlots());
  _hasInitPreview = false;
  SetupOpenChest();
  // No chest holds the best reward until InitPreviewUnopenChest picks one. OpenChest rejects
  // negative indices, so -1 matches no chest and the player's first keys pay money.
  _bestRewardBoxIndex = -1;
  ChooseBestReward();
}

// Tries a locked pet first and asks for an item only when the pet lookup returns -1. Money is set
// beforehand, so a path that finds nothing usable, or meets an index outside its list, falls
// through to the end with money as the prize and the holder hidden.
void ChestRewardPopup::ChooseBestReward() {
  const GameConfigsSO& cfg = GameConfigsSO::Instance();
  _bestRewardType = RewardType::Money;
  _bestRewardPrizeIndex = -1;
  engine::GameObject* holder = bestRewardHolder_.get();
  // A reward pet missing from the catalogue is passed over (the next one, or an item, or
  // money is the prize); said once per id.
  static std::vector<int> warned;
  for (int id : cfg.petsRewardIndex)
    if (!cfg.Pet(id) && std::find(warned.begin(), warned.end(), id) == warned.end()) {
      warned.push_back(id);
      engine::Log::warnf("ChestRewardPopup: reward pet {} is not in the pet catalogue; it is never a chest's prize", id);
    }
  const int pet = cfg.GetLockedRewardPetIndex();
  if (pet != -1) {
    const PetSO* record = cfg.Pet(pet);
    if (record) {
      _bestRewardType = RewardType::Pet;
      _bestRewardPrizeIndex = pet;
      if (NestPetPortrait* p = portrait_.get()) p->Show(record, 0);
      if (bestRewardImage_.get()) bestRewardImage_->gameObject().setActive(true);
      if (AttachItemIcon* i = bestItem_.get()) i->gameObject().setActive(false);
      if (holder) holder->setActive(true);
      return;
    }
    engine::Log::warnf("ChestRewardPopup: the best reward names pet {}, which is not in the catalogue; the chests give money",
                       pet);
  } else {
    const int item = cfg.GetRamdomLockedSkinsIndex();
    if (item != -1) {
      if (item >= 0 && item < static_cast<int>(cfg.iconItems.size())) {
        _bestRewardType = RewardType::Skin;
        _bestRewardPrizeIndex = item;
        if (AttachItemIcon* i = bestItem_.get()) {
          i->gameObject().setActive(true);
          i->Show(item);
        }
        if (bestRewardImage_.get()) bestRewardImage_->gameObject().setActive(false);
        if (holder) holder->setActive(true);
        return;
      }
      engine::Log::warnf("ChestRewardPopup: the best reward names attach item {}, which is not in the list; the chests give money",
                         item);
    }
  }
  if (holder) holder->setActive(false);
}

// Derives the whole row of controls from two facts: whether a chest can still open and whether a
// key is left. Keys left show the key row, no keys show the advert button, and no chests left show
// close. No thanks stays hidden here; AfterOpening brings it back when the keys run out.
void ChestRewardPopup::SetupOpenChest() {
  const bool unopened = CanOpenMoreChest();
  if (engine::GameObject* k = keyHolder_.get()) k->setActive(unopened && _currentKey >= 0);
  // With `_currentKey` at 1, slots 0 and 1 are lit; with -1, none is.
  for (int i = 0; i < KeySlots(); ++i)
    if (KeySlotIcon* k = keys_[static_cast<std::size_t>(i)].get()) k->SetLit(i <= _currentKey);
  ShowButton(buyKeyButton_.get(), unopened && _currentKey < 0);
  if (engine::Button* b = buyKeyButton_.get()) b->interactable = !advertPlaying_;
  ShowButton(closeButton_.get(), !unopened);
  ShowButton(noTksButton_.get(), false);
}

bool ChestRewardPopup::CanOpenMoreChest() const {
  return std::any_of(items_.begin(), items_.end(), [](const engine::Ref<BoxItem>& b) { return b && b->CanOpen(); });
}

std::vector<int> ChestRewardPopup::UnopenChestIndexList() const {
  std::vector<int> out;
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i] && items_[i]->CanOpen()) out.push_back(static_cast<int>(i));
  return out;
}

void ChestRewardPopup::OpenChest(int boxIndex) {
  BoxItem* box = Item(boxIndex);
  if (!box || done_) return;
  // Without a key nothing is spent or paid; the tap is only passed on to a box that can still
  // open.
  if (_currentKey < 0) {
    if (box->CanOpen()) box->TryOpenChest();
    return;
  }
  if (!box->CanOpen()) return;

  // ClampKey keeps `_currentKey` below the slot count, so the index is valid here. The slot is
  // darkened before the decrement because it is the one being spent.
  if (KeySlotIcon* k = keys_[static_cast<std::size_t>(_currentKey)].get()) k->SetLit(false);
  --_currentKey;
  Wallet::AddKeys(-1);
  AdvancedObserver::TriggerEvent(HUDEvent(HUDEventType::UpdateKey, engine::vec3(0.0f), -1));
  engine::Ref<ChestRewardPopup> self(this);
  box->OpenChest([self] {
    if (auto* p = self.get()) p->AfterOpening();
  });

  // The prize is settled here, without waiting for the box's callback. A skin or pet returns
  // early, so the chest holding the best reward pays no coins as well.
  if (boxIndex == _bestRewardBoxIndex && _bestRewardType == RewardType::Skin) {
    PreferencesManager::SetSkinUnlock(_bestRewardPrizeIndex, false);  // a durable write
    PreferencesManager::SetSkinCollected(_bestRewardPrizeIndex, true);
    return;
  }
  if (boxIndex == _bestRewardBoxIndex && _bestRewardType == RewardType::Pet) {
    if (PetSO* pet = GameConfigsSO::Instance().Pet(_bestRewardPrizeIndex)) {
      pet->SetIsPetUnlock(true);
      PreferencesManager::SetNotifyPet(true);
      if (!pet->SaveData())
        engine::saving::noteUnsaved(fmt::format(
            "ChestRewardPopup: pet {} is unlocked but could not be saved", _bestRewardPrizeIndex));
    }
    return;
  }
  Wallet::AddCoinGranted(box->CurrentRewardMoney());
  AdvancedObserver::TriggerEvent(HUDEvent(HUDEventType::UpdateMoneySlowly, engine::vec3(0.0f), -1));
}

// Called back by the opened box, possibly after the visit has ended, hence the `done_` test. The
// second block must follow the first: when the last chest takes the last key both apply, and the
// second replaces the advert and no thanks buttons with close.
void ChestRewardPopup::AfterOpening() {
  if (done_) return;
  if (_currentKey < 0) {
    if (engine::GameObject* k = keyHolder_.get()) k->setActive(false);
    ShowButton(buyKeyButton_.get(), true);
    if (engine::Button* b = buyKeyButton_.get()) b->interactable = !advertPlaying_;
    ShowButton(closeButton_.get(), false);
    ShowButton(noTksButton_.get(), true);
    // The placement is made once per visit. Later rounds of advert keys leave the best reward in
    // the chest already chosen.
    if (!_hasInitPreview) {
      _hasInitPreview = true;
      InitPreviewUnopenChest();
    }
  }
  if (!CanOpenMoreChest()) {
    if (engine::GameObject* k = keyHolder_.get()) k->setActive(false);
    ShowButton(buyKeyButton_.get(), false);
    ShowButton(closeButton_.get(), true);
    ShowButton(noTksButton_.get(), false);
  }
}

void ChestRewardPopup::InitPreviewUnopenChest() {
  const std::vector<int> unopened = UnopenChestIndexList();
  const int n = static_cast<int>(unopened.size());
  if (n == 0) return;
  // Positions 0 .. n - 2: the last unopened chest holds the best reward only when it is the only one.
  const int j = n == 1 ? 0 : engine::Rng::gameplay().range(0, n - 1);
  // `j` is a position in the unopened list, not a chest index. With chests 2, 4 and 7 left, `j` is
  // 0 or 1, so chest 2 or chest 4 is chosen.
  _bestRewardBoxIndex = unopened[static_cast<std::size_t>(j)];
  const GameConfigsSO& cfg = GameConfigsSO::Instance();
  for (int index : unopened) {
    BoxItem* box = Item(index);
    if (!box) continue;
    if (index == _bestRewardBoxIndex && _bestRewardType == RewardType::Skin) {
      box->InitRewardSkin(_bestRewardPrizeIndex, true);
    } else if (index == _bestRewardBoxIndex && _bestRewardType == RewardType::Pet && cfg.Pet(_bestRewardPrizeIndex)) {
      box->InitRewardPet(*cfg.Pet(_bestRewardPrizeIndex), bestRewardImage_.get(), true);
    } else {
      box->InitRewardMoney(true);
    }
  }
}

void ChestRewardPopup::SetLockedAllUnopenChest() {
  for (auto& item : items_)
    if (BoxItem* b = item.get(); b && b->CanOpen()) b->SetLockedPrize();
}

void ChestRewardPopup::OnClick_Buy3Key() {
  engine::Button* b = buyKeyButton_.get();
  if (advertPlaying_ || done_ || (b && !b->interactable)) return;
  // Taken before the advert is requested, so a second press stops at the guard above. The two
  // callbacks release it again, and they hold a Ref because the popup may be gone by the time the
  // advert ends.
  advertPlaying_ = true;
  if (b) b->interactable = false;
  engine::Ref<ChestRewardPopup> self(this);
  ShowRewardForPress(
      *this,
      [self] {
        if (auto* p = self.get()) p->GrantThreeKeys();
      },
      [self] {
        ChestRewardPopup* p = self.get();
        if (!p) return;
        p->advertPlaying_ = false;
        if (engine::Button* button = p->buyKeyButton_.get()) button->interactable = true;
      });
}

void ChestRewardPopup::GrantThreeKeys() {
  // Cleared before SetupOpenChest, which sets the advert button's `interactable` from it.
  advertPlaying_ = false;
  AnalyticsManager::PushEventBuy3Key();
  const int keys = Wallet::SaturatingAdd(Wallet::Keys(), kAdvertKeys);
  PreferencesManager::SetIntDurable(PreferencesManager::KEY_KEY_PREF, keys);
  AdvancedObserver::TriggerEvent(HUDEvent(HUDEventType::UpdateKey, engine::vec3(0.0f), -1));
  // An empty store becomes 3 keys, so with 3 slots `_currentKey` is 2. Init is not run again,
  // which keeps the opened chests and the best reward's place.
  _currentKey = ClampKey(keys, KeySlots());
  SetupOpenChest();
  SetLockedAllUnopenChest();
}

void ChestRewardPopup::OnClick_NoThanks() {
  if (done_) return;
  // Set before `onDone` runs, so a second press of either button, or one made from inside the
  // callback, cannot end the visit twice.
  done_ = true;
  if (onDone) onDone();
}

}  // namespace petloom
