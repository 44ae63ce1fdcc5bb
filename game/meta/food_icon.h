#pragma once
// The food kinds drawn as small vector pictures out of interface shapes: a drumstick
// for Meat, a fish with its tail for Fish, a pig's face for Pig. The picture fills a
// square node of `size` canvas units, centred in `parent`.
#include "engine/scene/world.h"
#include "game/data/cart_item_type.h"

namespace petloom {

engine::GameObject& DrawFoodIcon(engine::World& world, engine::GameObject& parent, CartItemType kind, float size);

}  // namespace petloom
