/*
 * Stacks the runner's cart items in layers, kept bottom to top in cartLayerList. _currentLayer is
 * the index of the top layer in use, or -1 when there is none; layers above it are inactive
 * spares, used again before a new one is made. Adding goes to the current layer and opens the next
 * when that one refuses the item, while removing starts at the top and lowers the index as layers
 * empty. Doubling and converting add pool copies through the same path.
 */
#include "game/runner/player_cart_controller.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "game/core/enum_names.h"
#include "game/core/object_pools.h"
#include "game/runner/cart_item.h"
#include "game/runner/cart_layer.h"

namespace petloom {

PlayerCartController::PlayerCartController() { cartLayerList.reserve(64); }

// Appends the new layer but does not Init it, so the caller must. If the template lacks a
// CartLayer or has no slots, the object just made is destroyed; the error is logged once, as it
// would otherwise repeat for each item.
CartLayer* PlayerCartController::MakeLayer() {
  engine::GameObject* holder = layerHolderTransform.get();
  if (!holder) holder = &gameObject();
  engine::GameObject* obj = gameObject().world().instantiate(cartLayerTemplate, holder);
  CartLayer* layer = obj ? obj->getComponent<CartLayer>() : nullptr;
  if (!layer || layer->Capacity() == 0) {
    if (!warnedTemplate_)
      engine::Log::errorf("PlayerCartController \"{}\": layer template '{}' {}; items cannot be stacked",
                          gameObject().name(), cartLayerTemplate,
                          !obj ? "is not registered" : (!layer ? "has no CartLayer" : "has no slots"));
    warnedTemplate_ = true;
    if (obj) gameObject().world().destroy(*obj);
    return nullptr;
  }
  cartLayerList.push_back(layer);
  return layer;
}

void PlayerCartController::start() {
  const std::size_t want = static_cast<std::size_t>(std::clamp(prewarmLayers, 0, 256));
  // The layers, and the coins a magnet pulls in, ride on the holder.
  if (engine::GameObject* holder = layerHolderTransform.get()) holder->reserveChildren(holder->childCount() + want + 64);
  // Stops at the first failure, since another try would use the same template. _currentLayer is
  // not touched: these layers are spares until Stack opens them.
  while (cartLayerList.size() < want) {
    const std::size_t index = cartLayerList.size();
    CartLayer* below = index > 0 ? cartLayerList[index - 1] : nullptr;
    CartLayer* layer = MakeLayer();
    if (!layer) break;
    layer->Init(static_cast<int>(index), below, true, _isEndgame);
    layer->gameObject().setActive(false);
  }
}

// An item for which no layer can be made is given back through ResetFromCart, and is neither
// counted nor announced to onItemStacked.
void PlayerCartController::Stack(CartItem& item, bool instant) {
  if (_currentLayer < 0) {
    CartLayer* first = nullptr;
    if (cartLayerList.empty()) {
      first = MakeLayer();
      if (first) first->Init(0, nullptr, true, _isEndgame);
    } else {
      first = cartLayerList[0];
      first->gameObject().setActive(true);
    }
    if (!first) {
      item.ResetFromCart();
      return;
    }
    _currentLayer = 0;
  }
  CartLayer* layer = cartLayerList[static_cast<std::size_t>(_currentLayer)];
  // On a refusal the next layer up is opened. With _currentLayer at 2, index 3 is reused if it
  // exists; otherwise MakeLayer appends a layer, which lands at exactly that index.
  if (!layer->AddItemToLayer(item, instant)) {
    const std::size_t next = static_cast<std::size_t>(_currentLayer) + 1;
    CartLayer* upper = nullptr;
    if (next < cartLayerList.size()) {
      upper = cartLayerList[next];
      upper->gameObject().setActive(true);
      upper->Init(static_cast<int>(next), layer, false, _isEndgame);
    } else {
      upper = MakeLayer();
      if (!upper) {
        item.ResetFromCart();
        return;
      }
      upper->Init(static_cast<int>(next), layer, true, _isEndgame);
    }
    _currentLayer = static_cast<int>(next);
    upper->AddItemToLayer(item, instant);
  }
  ++_currentItemCount;
  if (onItemStacked) onItemStacked(item);
}

void PlayerCartController::AddItemToCart(CartItem& item) { Stack(item, false); }
void PlayerCartController::AddItemToCartInstant(CartItem& item) { Stack(item, true); }

void PlayerCartController::RemoveItemFromCart(int numberFruit) {
  int left = numberFruit;
  while (left > 0 && _currentLayer >= 0) {
    CartLayer* layer = cartLayerList[static_cast<std::size_t>(_currentLayer)];
    const int before = left;
    // The call returns how many items are still to be removed. Asked for 5 with 3 in the top
    // layer, left becomes 2, the count drops by 3, the empty layer is hidden and the one below
    // gives the last 2. Asking for more than the cart holds ends with _currentLayer at -1.
    left = layer->RemoveItemFromLayer(left);
    _currentItemCount -= before - left;
    if (layer->ItemCount() == 0) {
      layer->gameObject().setActive(false);
      --_currentLayer;
    }
  }
}

CartItem* PlayerCartController::TakeItemFromCart(CartItemType itemType) {
  for (int i = _currentLayer; i >= 0; --i) {
    CartLayer* layer = cartLayerList[static_cast<std::size_t>(i)];
    CartItem* item = layer->TakeItem(itemType);
    if (!item) continue;
    if (layer->ItemCount() == 0) {
      // An emptied layer moves to the end of the list as a spare, and those above it drop by one.
      // With layers 0 to 2 in use and 1 emptied, the old layer 2 becomes index 1 and _currentLayer
      // falls to 1. Init then gives each shifted layer its new index and the layer below it.
      cartLayerList.erase(cartLayerList.begin() + i);
      cartLayerList.push_back(layer);
      layer->gameObject().setAsLastSibling();
      layer->gameObject().setActive(false);
      --_currentLayer;
      for (std::size_t j = static_cast<std::size_t>(i); j < cartLayerList.size(); ++j)
        cartLayerList[j]->Init(static_cast<int>(j), j > 0 ? cartLayerList[j - 1] : nullptr, false, _isEndgame);
    }
    --_currentItemCount;
    return item;
  }
  return nullptr;
}

CartItem* PlayerCartController::TakeNewCopy(CartItemType type) {
  const DynamicObjectType key = CartItem::PoolKeyOf(type);
  auto* pool = SingletonDynamicObjectPool::Instance();
  PoolItem* copy = pool ? pool->GetItemFromPool(key) : nullptr;
  auto* item = dynamic_cast<CartItem*>(copy);
  if (!item) {
    engine::Log::warnf("PlayerCartController \"{}\": no free {} copy in the dynamic-object pool; item skipped",
                       gameObject().name(), EnumToString(key));
    return nullptr;
  }
  item->GetItemFromPool(nullptr);
  return item;
}

void PlayerCartController::DoubleItem() {
  // Counted before any copy is added, so the copies are not doubled as well. A missing copy ends
  // only the loop of its own kind.
  int counts[5] = {0, 0, 0, 0, 0};
  for (const CartLayer* layer : cartLayerList) layer->CountKinds(counts);
  constexpr CartItemType order[] = {CartItemType::Meat, CartItemType::Fish, CartItemType::Pig,
                                    CartItemType::AttackPiece, CartItemType::HealthPiece};
  for (CartItemType type : order) {
    for (int n = 0; n < counts[static_cast<int>(type)]; ++n) {
      CartItem* copy = TakeNewCopy(type);
      if (!copy) break;
      AddItemToCartInstant(*copy);
    }
  }
}

void PlayerCartController::ConvertItemToItem(CartItemType itemType, engine::vec3 convertPos) {
  // Read before the removal, which resets the cart. If the pool runs out, the cart ends up with
  // fewer items than it had.
  const int n = TotalItemCount();
  engine::Log::infof("PlayerCartController: converting {} items to {}", n, EnumToString(itemType));
  RemoveAllItemFromCart(convertPos);
  for (int i = 0; i < n; ++i) {
    CartItem* copy = TakeNewCopy(itemType);
    if (!copy) break;
    copy->transform().setPosition(convertPos);
    AddItemToCart(*copy);
  }
}

// Zeroes the item count, so the layers must be emptied first. The first layer becomes current even
// though it is empty; with no layers the index stays -1 and Stack makes one.
void PlayerCartController::ShowOnlyFirstLayer() {
  _currentItemCount = 0;
  _currentLayer = -1;
  if (!cartLayerList.empty()) {
    cartLayerList[0]->gameObject().setActive(true);
    _currentLayer = 0;
  }
}

void PlayerCartController::RemoveAllItemFromCart(engine::vec3 removePos) {
  for (CartLayer* layer : cartLayerList) {
    layer->RemoveAllItems(removePos);
    layer->gameObject().setActive(false);
  }
  ShowOnlyFirstLayer();
}

void PlayerCartController::ResetItemFromCart() {
  for (CartLayer* layer : cartLayerList) {
    layer->ResetAllItems();
    layer->gameObject().setActive(false);
  }
  ShowOnlyFirstLayer();
}

void PlayerCartController::InitCartLayer() {
  for (std::size_t i = 0; i < cartLayerList.size(); ++i)
    cartLayerList[i]->Init(static_cast<int>(i), i > 0 ? cartLayerList[i - 1] : nullptr, true, _isEndgame);
}

void PlayerCartController::SetEndgamePhysics(bool isEndgame) {
  _isEndgame = isEndgame;
  for (CartLayer* layer : cartLayerList) layer->SetEndgame(isEndgame);
}

// Adds up the layers in use and leaves out the spares; with _currentLayer at -1 the loop does not
// run and the result is 0.
int PlayerCartController::TotalItemCount() const {
  int total = 0;
  for (int i = 0; i <= _currentLayer && i < static_cast<int>(cartLayerList.size()); ++i)
    total += cartLayerList[static_cast<std::size_t>(i)]->ItemCount();
  return total;
}

int PlayerCartController::CountOf(CartItemType type) const {
  int total = 0;
  for (int i = 0; i <= _currentLayer && i < static_cast<int>(cartLayerList.size()); ++i)
    total += cartLayerList[static_cast<std::size_t>(i)]->CountOf(type);
  return total;
}

// Goes from the bottom up, so each layer moves after the one beneath it.
void PlayerCartController::MoveLayers(float dt) {
  for (int i = 0; i <= _currentLayer && i < static_cast<int>(cartLayerList.size()); ++i)
    cartLayerList[static_cast<std::size_t>(i)]->Move(dt);
}

// _isEndgame picks either this callback or fixedUpdate, so the two do not both move the layers.
void PlayerCartController::lateUpdate() {
  if (!_isEndgame) MoveLayers(engine::Time::deltaTime());
}

void PlayerCartController::fixedUpdate() {
  if (_isEndgame) MoveLayers(engine::Time::deltaTime());
}

}  // namespace petloom
