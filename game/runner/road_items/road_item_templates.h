#pragma once
// The pooled road objects' templates: "DynamicObject/Barrier", "/BarrierSpin",
// "/Barrier2", "/Pillar", "/Magnet", "/Money" and "/Key", each with its behaviour,
// its look (primitives and models) and its trigger volume. Registering replaces any
// stand-in of the same name.
namespace petloom {

inline constexpr int kMoneyValue = 5;  // coins one money pickup is worth

// Registers the road's obstacles and pickups ("DynamicObject/Barrier", ".../Money", ...).
// Safe to call more than once; false if another owner already holds one of the names.
bool RegisterRoadItemTemplates();

}  // namespace petloom
