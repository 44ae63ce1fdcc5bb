#pragma once
// The main HUD's icons, drawn from rounded rectangles and circles (no image files):
// the coin and the key of the counters, and one glyph per button of the row. Each
// draws into `parent` (a node of about `size` canvas units), centred.
#include "engine/math/types.h"
#include "engine/scene/world.h"

namespace petloom::hud_icons {

enum class Glyph { Pets, Skins, Shop, MonsterDex, Badges, Daily, Arena, Settings, NoAds, Sale, HideUI, Battle, Restart,
                   Privacy };

void Coin(engine::World& w, engine::GameObject& parent, float size);
// A key; `lit` gold, otherwise a dark outline of one.
void Key(engine::World& w, engine::GameObject& parent, float size, bool lit);
// White shapes over a button of colour `base` (holes are painted in it).
void DrawGlyph(engine::World& w, engine::GameObject& parent, Glyph glyph, engine::Color base);

}  // namespace petloom::hud_icons
