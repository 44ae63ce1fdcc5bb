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

// The look of attach item `id` (0 .. kAttachLookCount - 1), shared by the worn model and
// the screens' icons: its colour as 0xRRGGBB, and its shape (0 top hat, 1 party cone,
// 2 crown, 3 bow). Ids outside the looks read as look 0.
unsigned AttachLookColor(int id);
int AttachLookShape(int id);

}  // namespace petloom
