#pragma once
// The cart's stack of items in layers: items fill the slots of the top layer, a full
// layer gets a new one stacked on it, hits knock off the newest items, nests take the
// newest of a kind, shops double or convert the whole load.
#include <functional>
#include <string>
#include <vector>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/data/cart_item_type.h"

namespace engine {
class GameObject;
}

namespace petloom {

class CartItem;
class CartLayer;

class PlayerCartController : public engine::Component {
 public:
  static constexpr const char* kDefaultLayerTemplate = "Cart/Layer";

  engine::Ref<engine::GameObject> layerHolderTransform;
  std::string cartLayerTemplate = kDefaultLayerTemplate;
  // Layers built up front (hidden), so stacking during a run builds nothing; a cart
  // taller than this still grows, building more.
  int prewarmLayers = 48;
  std::vector<CartLayer*> cartLayerList;  // stack order for 0.._currentLayer, spares after

  // Told after each item is stacked (the cart's sound and effect).
  std::function<void(CartItem&)> onItemStacked;

  PlayerCartController();

  void AddItemToCart(CartItem& item);
  void AddItemToCartInstant(CartItem& item);
  void RemoveItemFromCart(int numberFruit);  // numberFruit: items of any kind
  CartItem* TakeItemFromCart(CartItemType itemType);
  void DoubleItem();
  void ConvertItemToItem(CartItemType itemType, engine::vec3 convertPos);
  void RemoveAllItemFromCart(engine::vec3 removePos);
  void ResetItemFromCart();
  void InitCartLayer();
  void SetEndgamePhysics(bool isEndgame);

  int TotalItemCount() const;
  int CountOf(CartItemType type) const;
  int CurrentLayer() const { return _currentLayer; }
  int CurrentItemCount() const { return _currentItemCount; }
  bool IsEndgame() const { return _isEndgame; }

  void start() override;
  void lateUpdate() override;
  void fixedUpdate() override;

 private:
  void Stack(CartItem& item, bool instant);
  CartLayer* MakeLayer();
  // Takes a fresh copy of a kind from the dynamic-object pool; none (logged) if absent.
  CartItem* TakeNewCopy(CartItemType type);
  void MoveLayers(float dt);

  int _currentLayer = -1;
  int _currentItemCount = 0;
  bool _isEndgame = false;
  bool warnedTemplate_ = false;
  // After every layer was emptied and hidden: an empty cart showing its first layer.
  void ShowOnlyFirstLayer();
};

}  // namespace petloom
