/*
 * Forwards each touched cart item to the linked runner; with none, nothing happens.
 */
#include "game/runner/cart_magnet.h"

#include "game/runner/player_controller.h"

namespace petloom {

void CartMagnet::OnCollideWithFruit(CartItem& item) {
  if (PlayerController* p = playerCart.get()) p->OnCollideWithFruit(item);
}

}  // namespace petloom
