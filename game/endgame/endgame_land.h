#pragma once
// One island of the land (or the safari land) and the shops on it. Init, StartEndgame
// and FinishEndgame go to every shop, in the order: portals, doubling, speed, buy,
// exchange. Init hands each shop its popup. MoveLandUp places the island's root 5 units below
// where it was built and raises it back over ISLAND_UNLOCK_TIME seconds.
#include <functional>
#include <vector>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/tween/tween.h"

namespace engine {
class GameObject;
}

namespace petloom {

class BuyItemPopup;
class EndgameMobsController;
class ExchangeFoodPopup;
class FinishLevelInteraction;
class FoodX2Popup;
class ShopBuyItem;
class ShopExchangeItem;
class ShopSpeed;
class Shopx2Fruit;
class SpeedX3Popup;
class TeleBackSafariPortal;
class TeleToSafariPortal;
class TeleportSafariPopup;

class EndgameShopController : public engine::Component {
 public:
  struct Links {
    std::vector<TeleToSafariPortal*> safariPortal;
    std::vector<Shopx2Fruit*> shopx2Fruits;
    std::vector<ShopSpeed*> shopSpeeds;
    std::vector<ShopBuyItem*> shopBuyItems;
    std::vector<ShopExchangeItem*> shopExchangeItem;
    FoodX2Popup* foodX2Popup = nullptr;
    SpeedX3Popup* speedX3Popup = nullptr;
    BuyItemPopup* buyItemPopup = nullptr;
    ExchangeFoodPopup* exchangeFoodPopup = nullptr;
    TeleportSafariPopup* teleportSafariPopup = nullptr;
  };
  void Connect(const Links& links);
  void Init();
  void StartEndgame();
  void FinishEndgame();

 private:
  std::vector<engine::Ref<TeleToSafariPortal>> safariPortal_;
  std::vector<engine::Ref<Shopx2Fruit>> shopx2Fruits_;
  std::vector<engine::Ref<ShopSpeed>> shopSpeeds_;
  std::vector<engine::Ref<ShopBuyItem>> shopBuyItems_;
  std::vector<engine::Ref<ShopExchangeItem>> shopExchangeItem_;
  engine::Ref<FoodX2Popup> foodX2Popup_;
  engine::Ref<SpeedX3Popup> speedX3Popup_;
  engine::Ref<BuyItemPopup> buyItemPopup_;
  engine::Ref<ExchangeFoodPopup> exchangeFoodPopup_;
  engine::Ref<TeleportSafariPopup> teleportSafariPopup_;
};

class EndgameLand : public engine::Component {
 public:
  static constexpr float RISE_DEPTH = 5.0f;
  struct Links {
    engine::GameObject* landsTransform = nullptr;  // the island's root
    EndgameShopController* endgameShopController = nullptr;
    FinishLevelInteraction* finishArea = nullptr;  // the island that ends the visit has one
    engine::GameObject* gateWhileDown = nullptr;   // a wall shown while this island is hidden
    EndgameMobsController* endgameMobsController = nullptr;  // its roaming pets
  };
  void Connect(const Links& links);
  void Init();
  void StartEndgame();
  void FinishEndgame();
  void MoveLandUp(std::function<void()> onComplete);
  bool IsRising() const { return rise_.isPlaying(); }
  engine::GameObject* Root() const { return _root.get(); }
  EndgameShopController* ShopController() const { return shops_.get(); }
  EndgameMobsController* MobsController() const { return mobs_.get(); }
  FinishLevelInteraction* FinishArea() const { return finish_.get(); }
  engine::vec3 BuiltPosition() const { return builtPosition_; }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override { rise_.kill(); }

 private:
  engine::Ref<engine::GameObject> _root;
  engine::Ref<EndgameShopController> shops_;
  engine::Ref<FinishLevelInteraction> finish_;
  engine::Ref<engine::GameObject> gate_;
  engine::Ref<EndgameMobsController> mobs_;
  engine::vec3 builtPosition_{0.0f};
  engine::Tween rise_;
};

class EndgameSafariLand : public engine::Component {
 public:
  struct Links {
    engine::GameObject* landsTransform = nullptr;
    EndgameMobsController* endgameMobsController = nullptr;  // its roaming pets
    TeleBackSafariPortal* teleBackSafariPortal = nullptr;
  };
  void Connect(const Links& links);
  // Also hides the safari land.
  void Init();
  void StartEndgame();
  // A visit that ends on the safari land leaves it shown under the cart until the
  // next build hides it; otherwise it is hidden now.
  void FinishEndgame();
  EndgameMobsController* MobsController() const { return safariMobs_.get(); }
  void StartSafari();
  void EndSafari();
  bool IsShown() const;
  TeleBackSafariPortal* BackPortal() const { return teleBackSafariPortal_.get(); }

 private:
  engine::Ref<engine::GameObject> _root;
  engine::Ref<EndgameMobsController> safariMobs_;
  engine::Ref<TeleBackSafariPortal> teleBackSafariPortal_;
};

}  // namespace petloom
