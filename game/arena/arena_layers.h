#pragma once
// Drawing layers of the arena's fighters: the board camera draws the 3D layer, each
// card's preview camera only the card layer (a fighter in its card switches to it).
namespace petloom {
inline constexpr int kAutoMonsterLayer3D = 0;
inline constexpr int kAutoMonsterLayerUI = 12;
}  // namespace petloom
