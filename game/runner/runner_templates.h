#pragma once
// Registers the runner's pooled templates: the cart items ("DynamicObject/Meat",
// "/Pig", "/Fish", "/HealthPiece", "/AttackPiece"), the attach item
// ("DynamicObject/Attach_0") and the cart's layer ("Cart/Layer", 4 slots).
// Safe to call more than once.
#include "game/data/cart_item_type.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace petloom {

// False if another owner already holds one of the names (the first call's answer is kept).
bool RegisterRunnerTemplates();

// Number of looks the attach-item template carries (one per attach-item icon).
inline constexpr int kAttachLookCount = 13;

// The look of attach item `id` ("look_<id>") as a new child of parent, standing on its
// origin (an id outside the looks builds look 0). Icons and the pooled item share it.
engine::GameObject& BuildAttachLook(engine::World& w, engine::GameObject& parent, int id);
// The cart item of `type` as the road shows it, scaled, under parent.
void BuildCartItemLook(engine::World& w, engine::GameObject& parent, CartItemType type, float scale);
// The colour of attach item `id` as 0xRRGGBB, and the nearest of the four drawn
// stand-in shapes of the screens' icons (0 top hat, 1 party cone, 2 crown, 3 bow), used
// where no picture of the item can be drawn. Ids outside the looks read as look 0.
unsigned AttachLookColor(int id);
int AttachLookShape(int id);

}  // namespace petloom
