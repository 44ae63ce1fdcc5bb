#pragma once
// The inline icons of the battle texts. The text renderer keeps one table of
// <sprite=N> icons for the whole game, so each battle icon has its own index there:
// a card's attack reads "<sprite=20> 12", its health "<sprite=21> 40", a reward
// "<sprite=22>150". The pictures are drawn here (no image files) and registered once
// per renderer.
#include <string>

namespace engine {
class Renderer;
class Text;
}  // namespace engine

namespace petloom {

inline constexpr int kAttackIconSprite = 20;
inline constexpr int kHealthIconSprite = 21;
inline constexpr int kCoinIconSprite = 22;
// The money icon of all the game's texts, the same coin.
inline constexpr int kMoneyTextSprite = 0;

// The tag that shows one of the icons above, e.g. "<sprite=21>".
std::string BattleIconTag(int sprite);
// Sets `text` to "<sprite=N> value" (a card's attack or health) through a buffer on the
// stack: nothing is allocated while the text has room for it.
void SetIconNumber(engine::Text& text, int sprite, int value);

void RegisterBattleTextIcons(engine::Renderer& renderer);

}  // namespace petloom
