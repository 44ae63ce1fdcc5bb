#pragma once
// The stored skin and attach-item choices, checked before they are used as indexes:
// an edited or stale value (out of range, or not owned) falls back to the default
// skin and to no attach item, with one warning per bad value.
namespace petloom {

class GameConfigsSO;

// Index into the skin catalogue of the stored current skin; the default skin (the
// first owned from the start, else 0) when the stored one is out of range or locked.
int ValidCurrentSkin(const GameConfigsSO& config);
int ValidCurrentSkin();
// The stored attach item, or -1 (none) when it is -1, out of range or not owned.
int ValidCurrentAttachSkin(const GameConfigsSO& config);
int ValidCurrentAttachSkin();

}  // namespace petloom
