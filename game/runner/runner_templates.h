#pragma once
// Registers the runner's pooled templates: the cart items ("DynamicObject/Meat",
// "/Pig", "/Fish", "/HealthPiece", "/AttackPiece"), the attach item
// ("DynamicObject/Attach_0") and the cart's layer ("Cart/Layer", 4 slots).
// Safe to call more than once.
namespace petloom {

// False if another owner already holds one of the names (the first call's answer is kept).
bool RegisterRunnerTemplates();

// Number of looks the attach-item template carries (one per attach-item icon).
inline constexpr int kAttachLookCount = 13;

}  // namespace petloom
