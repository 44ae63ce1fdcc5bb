#pragma once
// The bot's part on the land (--autoplay). Once the visit starts it walks the cart
// with the stick's direction: first to the buy shop's meat area when it can pay and
// keep as much again in reserve (the items go on the cart and come back as money at
// the finish), pressing the popup's claim like a finger; then onto the finish pad.
// With no finish pad (or when it cannot reach it) it presses the complete button.
// After the finish, when the chest popup opens, it presses one unopened chest after
// another while it has keys; when they are gone and the popup offers three keys for a
// rewarded advert, it takes that offer once a popup if an advert is ready and opens
// the chests the keys light; then no thanks (or close when every chest is open). It
// closes the offer of a collected attach item. On the complete panel it presses the
// multiplied claim and, when no advert comes of it, the plain one. It presses through the interface, so a button that is disabled
// or hidden is not pressed.
// Before the shop it tends the nests: it opens an egg that is ready, then walks to the
// area whose next step its cart fills best (food, health or attack pieces it carries)
// and stands there until the pass ends and any celebration is over, as long as some
// nest can still take what the cart holds. An area its straight walk cannot reach (it
// lies past the water of another island) is left for the rest of the visit once the
// walk has come no closer for giveUpAfter seconds.
// Between the eggs and the feeding it fights: it walks to the fight area of a locked
// nest whose trainer its team stands a chance against (trainer_odds.h), stands there
// until the battle opens and waits while it runs (the land is hidden then and this
// part does not run; the level bot's battle player plays it). After the battle it goes
// on with the eggs, the feeding and the finish; a trainer it lost to is fought again
// only once its team has grown stronger than the one that lost. It starts at most
// maxFightsPerVisit battles a visit; the other trainers wait for a later visit.
// The shops that make the cart worth more: when the cart holds food or pieces a nest
// can take and a rewarded advert is ready, it first stands in the doubling shop's
// area and presses its claim (the cart's items double, once a visit). When nothing
// on the cart is of use to any nest while some nest still needs a kind, it stands in
// the exchange shop's area of the kind the nests need most and presses its claim
// (every item turns into that kind, once a visit); then it feeds as above. It goes to
// a shop, the buy shop too, only from the shop's own island (within shopReach).
// Before anything else on the land it spins the lucky wheel when a spin is left and a
// rewarded advert is ready (the food it wins then goes to the nests): it stands on
// the wheel's pad until the offer opens, presses its claim, and after the spin
// presses the prize's claim. It stays on the pad for the level's next spin, up to
// wheelSpinsPerVisit: the ring fills again, and it presses the claim once an advert
// is ready (waiting advertWait seconds at most). It presses nothing while the wheel
// turns or an advert shows (land_bot_choices.h). An offer whose advert did not reward
// or never came is closed and the wheel left for this visit; an offer that opens when
// it does not want a spin is closed.
#include <array>
#include <vector>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace petloom {

class BaseInteraction;
class BuyItemPopup;
class ChestRewardPopup;
class SkinCollectedPopup;
class EndgameConfirmPopup;
class EndgameController;
class EndgamePlayerMovement;
class FinishLevelInteraction;
class PokemonLuckySpin;
class NestSO;
class PetFollowUnacquire;
class PetNestController;
class ShopBuyItem;

class LandAutoplay : public engine::Component {
 public:
  enum class Step {
    Idle, ToNest, AtNest, ToFight, AtFight, InFight, ToWheel, AtWheel, ToDouble, Doubling, ToExchange, Exchanging,
    ToShop, Buying, ToFinish, OnFinish, PressGo, Claiming, Done
  };
  struct Links {
    EndgameController* controller = nullptr;
    EndgamePlayerMovement* movement = nullptr;
    ShopBuyItem* buyShop = nullptr;
    BaseInteraction* buyArea = nullptr;
    BuyItemPopup* buyPopup = nullptr;
    engine::Button* buyClaimButton = nullptr;
    FinishLevelInteraction* finish = nullptr;
    std::vector<PetNestController*> nests;
    // Close buttons of popups that can come up on their own (a roaming pet won on the
    // way, an egg area crossed too early, a portal walked over): the bot shuts them.
    std::vector<engine::Button*> closeButtons;
    std::vector<PetFollowUnacquire*> roamingPets;  // won on the way when the cart touches one
    PokemonLuckySpin* luckySpin = nullptr;
    engine::Button* wheelOfferClaim = nullptr;
    engine::Button* wheelOfferClose = nullptr;
    engine::Button* wheelPrizeClaim = nullptr;
    ChestRewardPopup* chests = nullptr;
    SkinCollectedPopup* collected = nullptr;
    // The exchange shop's areas in the shops' kind order (meat, fish, pig, attack,
    // health), its popup and the popup's claim; the doubling shop's area, popup, claim.
    std::array<BaseInteraction*, 5> exchangeAreas{};
    EndgameConfirmPopup* exchangePopup = nullptr;
    engine::Button* exchangeClaim = nullptr;
    BaseInteraction* doublingArea = nullptr;
    EndgameConfirmPopup* doublingPopup = nullptr;
    engine::Button* doublingClaim = nullptr;
  };
  void Connect(const Links& links);

  // Money kept after a purchase: the bot buys only with price + reserve in hand.
  int reserve = 500;
  float arriveDistance = 1.0f;  // units from a target where it lets go of the stick
  float nestArriveDistance = 0.3f;
  float contactOffset = 0.9f;  // how far the cart's contact sphere sits behind its body  // a nest's areas are small: the cart stands on their middle
  float stepTimeout = 20.0f;    // seconds a step may take before the bot moves on
  float popupPause = 0.5f;      // seconds it looks at a popup before each press on it
  float blockedAfter = 0.75f;   // seconds a walk may go without getting closer before it steps aside
  float sidestepTime = 0.8f;    // seconds it walks sideways then
  float giveUpAfter = 2.0f;     // seconds a walk to a nest may come no closer before that area is left

  Step CurrentStep() const { return step_; }
  // The step's name as written in the enum ("ToFinish"), for reports.
  static const char* StepName(Step step);
  int Purchases() const { return purchases_; }
  // Lucky wheel prizes claimed over every visit.
  int WheelPrizes() const { return wheelPrizes_; }
  // Items the nests took from the cart during this visit.
  int Fed() const;
  // Battles won during this visit: trainer nests and roaming pets.
  int BattlesWon() const { return WonNests() - wonBase_; }
  // Nest visits per land visit before the bot goes on to the shop and the finish.
  int maxNestVisits = 12;
  // Trainer battles started per land visit. A battle takes 30 to 60 s of game time, so a
  // visit that fought every trainer within reach (seven or more once the land has grown)
  // could run past the level's time limit.
  int maxFightsPerVisit = 1;
  // The fewest useful cart items worth an advert at the doubling shop, or an exchange.
  int minItemsForShop = 6;
  // Units from the cart within which it walks to a shop: a shop on another island may
  // lie past the water beside its bridge, where a straight walk does not lead.
  float shopReach = 24.0f;
  // Both spins of a level; each costs an advert and the spin itself (about 11 s).
  int wheelSpinsPerVisit = 2;
  // Seconds it waits at an open offer for a rewarded advert to load before leaving it.
  float advertWait = 3.0f;

  void update() override;
  void onDisable() override;

 private:
  void Go(Step next);
  // Steers toward a world point; true once there (the stick is let go).
  // With stepAside it steps aside when something blocks the way.
  bool WalkTo(engine::vec3 target, float within = 0.0f, bool stepAside = false);
  void Stop();
  // Presses and releases a button through the pointer, one frame apart; true when released.
  bool Press(engine::Button& button);
  // The popups between the finish and the complete panel; true while one is up.
  bool TendPopups();

  engine::Ref<EndgameController> controller_;
  engine::Ref<EndgamePlayerMovement> movement_;
  engine::Ref<ShopBuyItem> buyShop_;
  engine::Ref<BaseInteraction> buyArea_;
  engine::Ref<BuyItemPopup> buyPopup_;
  engine::Ref<engine::Button> buyClaim_;
  engine::Ref<FinishLevelInteraction> finish_;
  engine::Ref<ChestRewardPopup> chests_;
  engine::Ref<SkinCollectedPopup> collected_;
  engine::Ref<engine::Button> pressing_;  // the button a press is on, released on it
  float popupLook_ = 0.0f;                // seconds since the last press on a popup
  std::vector<engine::Ref<PetNestController>> nests_;
  std::vector<engine::Ref<engine::Button>> closeButtons_;
  engine::Ref<engine::Button> closing_;  // the close button being pressed
  // Presses a shown close button; true while one is being pressed.
  bool ShutPopups();
  engine::Ref<PokemonLuckySpin> luckySpin_;
  engine::Ref<engine::Button> wheelOfferClaim_, wheelOfferClose_, wheelPrizeClaim_;
  // A spin is left, the station's prompt shows and a rewarded advert is ready.
  bool WantsSpin() const;
  // A spin is left for this visit and the prompt shows again (the advert may still load).
  bool WantsAnotherSpin() const;
  static bool Pressable(const engine::Button* b);
  // One frame at the wheel; true when this spin is over (claimed or given up).
  bool TendWheel();
  // Presses the close of an offer the bot is not taking; true while one shows.
  bool CloseStrayOffer();
  bool wheelGaveUp_ = false;   // this visit: an advert did not reward
  bool offerPressed_ = false;  // the offer's claim was pressed for the spin under way
  float offerWait_ = 0.0f;     // seconds the open offer has waited for an advert
  bool chestAdvertTaken_ = false;  // this visit's chest popup: the three-keys advert was pressed
  int wheelPrizes_ = 0;
  int wheelPrizesBase_ = 0;  // prizes before this visit
  engine::Ref<engine::Button> wheelHeld_;  // the wheel's button a press went down on
  // The area to stand in next and its nest; none when no nest can use the cart now.
  // score: how many of the cart's items that step takes.
  BaseInteraction* PickNestArea(PetNestController*& nest, int* score = nullptr) const;
  // The exchange area of the kind the nests still need most (their current steps), or
  // none when no nest needs anything.
  BaseInteraction* PickExchangeArea() const;
  bool WithinReach(const BaseInteraction& area) const;
  // One frame at a shop popup the bot walked into: presses its claim once it shows
  // and is still; true once the popup is closed again (or never came).
  bool TendShopPopup(EndgameConfirmPopup* popup, engine::Button* claim);
  std::array<engine::Ref<BaseInteraction>, 5> exchangeAreas_{};
  engine::Ref<EndgameConfirmPopup> exchangePopup_, doublingPopup_;
  engine::Ref<engine::Button> exchangeClaim_, doublingClaim_;
  engine::Ref<BaseInteraction> doublingArea_;
  bool exchangeTried_ = false;  // this visit
  bool doubleTried_ = false;    // this visit
  bool shopPopupSeen_ = false;  // the shop popup of the current step came up
  bool shopClaimPressed_ = false;
  // The walk's watch for being blocked: its target, the closest it came, for how long
  // it has not come closer, and the step aside under way.
  engine::vec3 walkTarget_{0.0f};
  float closest_ = 0.0f;
  float noProgress_ = 0.0f;
  float sidestep_ = 0.0f;
  int sidestepSide_ = 1;
  // Closes an exchange or doubling popup the bot is not using; true while one shows.
  bool CloseStrayShopPopup();
  // A locked nest whose trainer the team stands a chance against, or none.
  PetNestController* PickFight() const;
  // Our strength at the last loss to the nest's trainer, or -1.
  int LostWith(const PetNestController& nest) const;
  void RememberLoss(const PetNestController& nest, int power);
  // Where the cart stands so that its contact sphere is on the area's middle.
  engine::vec3 StandingPoint(const BaseInteraction& area) const;
  int DeliveredNow() const;
  // Trainer nests won and roaming pets owned so far.
  int WonNests() const;
  std::vector<engine::Ref<PetFollowUnacquire>> roaming_;
  int wonBase_ = 0;
  engine::Ref<BaseInteraction> nestArea_;
  engine::Ref<PetNestController> nest_;
  int nestVisits_ = 0;
  int fightsThisVisit_ = 0;
  // Nest areas this visit's walks could not reach (compared, never followed).
  std::vector<const BaseInteraction*> unreachable_;
  bool Unreachable(const BaseInteraction* area) const;
  // The walk to a nest area: the closest it came and for how long it has come no closer.
  float nestClosest_ = 0.0f;
  float nestStuck_ = 0.0f;
  struct Loss {
    const NestSO* nest;  // the catalogue's record outlives the land's builds
    int power;
  };
  std::vector<Loss> losses_;
  int fightPower_ = 0;  // our strength when the current fight began
  int fedBase_ = 0;
  Step step_ = Step::Idle;
  float stepTime_ = 0.0f;
  bool pointerDown_ = false;
  bool triedX3_ = false;
  int purchases_ = 0;
};

}  // namespace petloom
