#pragma once
// A nest on an island of the land, where one pet lives.
//   Locked (its trainer unbeaten): the trainer figure and the fight area. Standing the
//   fight area out starts the trainer battle; a win first saves the egg's hatching
//   time in the pet's record and then opens the nest for good (a kill between the two
//   leaves the trainer to beat again, never an egg without its time); the egg appears at once, 2 s
//   later, or after the 5 s earthquake of a nest whose win raises an island.
//   Egg: the egg area shows the time left (the land's clock ticks it, one subscription
//   per nest, dropped at the finish); when it is out the area opens the egg, before
//   that it offers the egg-unlock popup (a rewarded advert). Opening is saved at once.
//   Hatched: the food, health and attack areas. Standing in one takes items from the
//   cart one by one, feedingDelayTime apart, toward the pet's next step; a completed
//   step plays the close-up celebration (its own NormalState block) and moves the pet
//   to its next form (food) or raises its battle bonus (health, attack).
// At most one delivery runs per nest. What was delivered is stored in the pet's record
// and saved when a pass ends, after every step and when the cart leaves.
// Instant upgrades: after a health or attack pass that made no step (and through
// StartInstantUpgrade, for a level-up) the nest may offer the step for a rewarded
// advert, at most once per visit over all nests, never on an odd stored level, never
// for pets 32 and up, and never when that kind is at its maximum. What an advert paid
// for (a step, an early hatch) is on disk before it is shown.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/date_time.h"
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/time/scheduler.h"
#include "engine/tween/tween.h"
#include "game/data/item_type_ammount.h"
#include "game/endgame/normal_state.h"

namespace engine {
class GameObject;
class ParticleEffect;
class Text;
class VirtualCamera;
class World;
}  // namespace engine

namespace petloom {

class AttributeEffect;
class BasePetController;
class EggUnlockPopup;
class FeedArmorPieceInteraction;
class FeedAttackPieceInteraction;
class FeedFoodInteraction;
class FightInteraction;
class InstantUpgradePopup;
class NestSO;
class PetEvolutionController;
class PetSO;
class PlayerController;
class UnlockEggInteraction;

// The text of the egg area for the time left, in the language shown: the caption
// "egg_unlock_now" once it is out, else "egg_unlock_in" with hours (without whole
// days), minutes and seconds ("1:05:09") for its '#'.
std::string EggTimeLeftText(engine::TimeSpan timeLeft);
// The same text in `buf`, without a heap allocation (the countdown's per-second path).
using EggTimeText = std::array<char, 96>;
std::string_view EggTimeLeftText(engine::TimeSpan timeLeft, EggTimeText& buf);

class PetNestController : public engine::Component {
 public:
  using Event = std::function<void()>;
  // Which delivery runs; Armor is the health area.
  enum class Delivery { None, Feed, Armor, Attack };

  struct Links {
    std::shared_ptr<NestSO> nestSO;
    engine::GameObject* trainerGO = nullptr;
    engine::VirtualCamera* CMVCam = nullptr;
    engine::GameObject* petHolder = nullptr;  // the pet's model is built under it
    float targetZoom = 30.0f;
    float reachClimaxTime = 0.6f;
    float climaxTime = 0.5f;
    float feedingDelayTime = 0.15f;
    bool hasUnlockIsland = false;
    bool hasDelayInspect = false;
    engine::GameObject* attributeTransform = nullptr;
    engine::GameObject* blockCanvas = nullptr;
    engine::GameObject* interacableCanvasHolder = nullptr;
    UnlockEggInteraction* unlockEggInteraction = nullptr;
    FeedFoodInteraction* feedInteraction = nullptr;
    FeedAttackPieceInteraction* attackInteraction = nullptr;
    FeedArmorPieceInteraction* armorInteraction = nullptr;
    FightInteraction* fightInteraction = nullptr;
    engine::Text* timeLeftText = nullptr;  // the egg area's countdown
    engine::ParticleEffect* unlockEffect = nullptr;  // played when the egg opens
    AttributeEffect* attributeLabel = nullptr;  // the gain label when the effect pool has none
    Event onPlayerWinFighting, onPlayerLoseFighting, onPlayerStartInteracting, onPlayerOutOfItem, onUpgradeDragon;
  };
  void Connect(Links links);

  static constexpr float ISLAND_QUAKE_TIME = 5.0f;
  static constexpr float INSPECT_DELAY = 2.0f;
  static constexpr float INSTANT_OFFER_DELAY = 0.2f;
  static constexpr int LAST_INSTANT_PET = 31;  // pets after it get no instant offers

  virtual engine::vec3 LocalPetFollowOnNest() const;
  virtual void Init(InstantUpgradePopup* instantUpgradePopup, EggUnlockPopup* eggUnlockPopup);
  virtual void StartEndgame();
  virtual void FinishEndgame();
  virtual void SetUpgradeDragon();

  void ConfigDisplay();
  void UpdateUnlockDisplay();
  void PlaceEggToNest();
  void UpdateTimeUnlockEgg(engine::DateTime now);

  // The area callbacks.
  void StartFeeding(PlayerController& cart);
  void StopFeeding(PlayerController& cart);
  void StartArmorUpgrading(PlayerController& cart);
  void StopArmorUpgrading(PlayerController& cart);
  void StartAttackUpgrading(PlayerController& cart);
  void StopAttackUpgrading(PlayerController& cart);
  void StartFight(PlayerController& cart);
  void ClearFight(PlayerController& cart);
  void UnlockEggAction(PlayerController& cart);
  // Opens the egg (its time out, or an advert watched) and saves the pet at once.
  void OpenEgg();

  // The instant offers: a level-up (for authored bindings), a health and an attack step.
  void StartInstantUpgrade();
  void StartInstantArmorUpgrade();
  void StartInstantAttackUpgrade();
  // Whether an offer of that kind may be made now (Feed is the level-up).
  bool InstantOfferAllowed(Delivery kind) const;
  // An offer was made during this visit of the land (over all nests).
  static bool HasShowInstantUpgrade() { return _hasShowInstantUpgrade; }

  // The three outcomes of the trainer battle.
  void OnFightWin();
  void OnFightLose();

  // The level-ups (a completed step, or an instant upgrade).
  void UpgradeDragon();
  void UpgradeArmorDragon();
  void UpgradeAttackDragon();

  NestSO* Nest() const { return nestSO_.get(); }
  PetSO* Pet() const { return dragonSO.get(); }
  int ShownForm() const { return _currentLevel; }
  BasePetController* ShownPet() const;
  PetEvolutionController* Evolution() const { return evolution_.get(); }
  Delivery Running() const { return delivery_; }
  bool DeliveryActive() const { return passActive_; }
  bool IsUpgrading() const { return _isUpgrade; }
  bool CanUnlockEgg() const { return _canUnlockEgg; }
  bool FightPending() const { return fightPending_; }
  bool EggSubscribed() const { return eggSubscription_ != 0; }
  int Delivered() const { return delivered_; }  // items eaten since the land was built
  const std::vector<ItemTypeAmmount>& FoodHave() const { return _currentFoodHave; }
  engine::GameObject* TrainerFigure() const { return trainerGO_.get(); }
  UnlockEggInteraction* EggArea() const { return eggArea_.get(); }
  FeedFoodInteraction* FoodArea() const { return feedArea_.get(); }
  FeedArmorPieceInteraction* ArmorArea() const { return armorArea_.get(); }
  FeedAttackPieceInteraction* AttackArea() const { return attackArea_.get(); }
  FightInteraction* FightArea() const { return fightArea_.get(); }

  void update() override;
  void onDestroy() override;

 protected:
  std::shared_ptr<PetSO> dragonSO;
  int _currentLevel = 0;
  void InitDragonSO();
  // The model whose forms the nest shows and feeds (a nest that builds its own models).
  void SetEvolution(PetEvolutionController* model);
  void SetStarted(bool on) { started_ = on; }
  engine::GameObject* InteractHolder() const { return holder_.get(); }
  engine::GameObject* BlockCanvas() const { return blockCanvas_.get(); }
  engine::GameObject* PetHolder() const { return petHolder_.get(); }

 private:
  bool HasPet() const { return static_cast<bool>(dragonSO); }
  void SubscribeEgg();
  void UnsubscribeEgg();
  void ShowForm(int index, bool on);
  void SetParticles();
  // Now, and on disk when it returns (what an advert paid for, the egg opened).
  void SaveRecord();
  // At the end of the frame, once however often a frame asks (deliveries, level-ups by
  // feeding, egg times); during GrantInstant, now.
  void SaveProgress();
  void PlaceEggVisuals();
  void BuildModel();
  void OfferInstant(Delivery kind);
  void OpenInstantPopup(Delivery kind);
  void GrantInstant(Delivery kind);
  void ShowEggUnlockPopup();
  void SpawnAttributeLabel(Delivery kind);

  // The delivery family.
  bool StartDelivery(Delivery kind, PlayerController& cart);
  void StopDelivery(Delivery kind);
  void Advance();
  void EndOfPass();
  std::vector<ItemTypeAmmount>& HaveList(Delivery kind);
  const std::vector<ItemTypeAmmount>& RequiredList(Delivery kind) const;
  bool StepComplete(Delivery kind) const;
  bool AtMax(Delivery kind) const;
  void LevelUp(Delivery kind);
  void ShowCounter(Delivery kind, CartItemType type, int amount);
  void StoreHave(Delivery kind);

  void Celebrate(Delivery kind);
  void CelebrationClimax(Delivery kind);
  void CelebrationEnd(Delivery kind);

  std::shared_ptr<NestSO> nestSO_;
  engine::Ref<engine::GameObject> trainerGO_;
  engine::Ref<engine::VirtualCamera> cam_;
  engine::Ref<engine::GameObject> petHolder_;
  float targetZoom_ = 30.0f, reachClimaxTime_ = 0.6f, climaxTime_ = 0.5f, feedingDelayTime_ = 0.15f;
  bool hasUnlockIsland_ = false, hasDelayInspect_ = false;
  engine::Ref<engine::GameObject> attributeTransform_, blockCanvas_, holder_;
  engine::Ref<UnlockEggInteraction> eggArea_;
  engine::Ref<FeedFoodInteraction> feedArea_;
  engine::Ref<FeedAttackPieceInteraction> attackArea_;
  engine::Ref<FeedArmorPieceInteraction> armorArea_;
  engine::Ref<FightInteraction> fightArea_;
  engine::Ref<engine::Text> timeLeftText_;
  engine::Ref<engine::ParticleEffect> unlockEffect_;
  engine::Ref<AttributeEffect> attributeLabel_;
  engine::Ref<InstantUpgradePopup> _instantUpgradePopup;
  engine::Ref<EggUnlockPopup> _eggUnlockPopup;
  static inline bool _hasShowInstantUpgrade = false;
  Event _onWin, _onLose, onStart_, onOutOfItem_, onUpgrade_;
  engine::Ref<PetEvolutionController> evolution_;

  std::vector<ItemTypeAmmount> _currentFoodHave, _currentArmorPieceHave, _currentAttackPieceHave;
  Delivery delivery_ = Delivery::None;
  bool passActive_ = false;  // the running delivery still takes items in this pass
  std::size_t _i = 0, _j = 0;
  float wait_ = 0.0f;
  engine::Ref<PlayerController> cart_;
  int delivered_ = 0;

  bool _canUnlockEgg = false;
  bool _isUpgrade = false;
  bool grantingInstant_ = false;  // an advert's step is being given: it is saved at once
  bool fightPending_ = false;
  bool started_ = false;
  int eggSubscription_ = 0;
  float rememberedFov_ = 0.0f;
  NormalState::Block celebrationBlock_ = 0;
  engine::Tween zoom_, popIn_;
  engine::CallHandle climaxCall_, endCall_, placeCall_, offerCall_;
};

// Every nest of one island: Init, StartEndgame and FinishEndgame go to each, in order.
class EndgamePetNestController : public engine::Component {
 public:
  struct Links {
    std::vector<PetNestController*> dragonNests;
    InstantUpgradePopup* instantUpgradePopup = nullptr;
    EggUnlockPopup* eggUnlockPopup = nullptr;
  };
  void Connect(const Links& links);
  void Init();
  void StartEndgame();
  void FinishEndgame();
  const std::vector<engine::Ref<PetNestController>>& Nests() const { return nests_; }

 private:
  std::vector<engine::Ref<PetNestController>> nests_;
  InstantUpgradePopup* _instant = nullptr;
  EggUnlockPopup* eggPopup_ = nullptr;
};

}  // namespace petloom
