#pragma once
// What the runner and its collectors can touch on the road. Components implement
// these next to engine::Component; contact handlers find them on the touched object
// (or its parents) by dynamic cast.
namespace petloom {

class PlayerController;
class CartItem;
class Money;

// Anything the runner's contact volume reacts with: obstacles, pickups, monsters,
// the areas of the endgame land. Told once when the overlap begins and once when it ends.
class IPlayerCartInteracable {
 public:
  virtual ~IPlayerCartInteracable() = default;
  virtual void OnCollideWithPlayerCart(PlayerController& cart) = 0;
  virtual void OnLeaveCollideWithPlayerCart(PlayerController& cart) {}
};

// Collects food and pieces that touch it (the runner, the magnet volume).
class ICartItemInteracable {
 public:
  virtual ~ICartItemInteracable() = default;
  virtual void OnCollideWithFruit(CartItem& item) = 0;  // any cart item, not only Meat
};

// Collects money that touches it (the runner, the magnet volume).
class IMoneyInteracable {
 public:
  virtual ~IMoneyInteracable() = default;
  virtual void OnCollideWithMoney(Money& money) = 0;
};

// A monster on the road that the following pet's shots can hit. A shot finds it on
// the object its cast hit (or that object's parents) and damages it on arrival.
class IMonsterOnRoadInteracable {
 public:
  virtual ~IMonsterOnRoadInteracable() = default;
  // One point of damage; ignored when not alive.
  virtual void TakeDamage() = 0;
  virtual bool IsAlive() const = 0;
  // Changes each time the monster is placed on the road afresh, so a shot fired at
  // an earlier life of a pooled copy does not hit the new one.
  virtual unsigned LifeSerial() const = 0;
};

}  // namespace petloom
