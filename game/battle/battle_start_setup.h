#pragma once
// The battle's part of the main scene: the matching screen (returned, for the main
// HUD's battle button to open), and for
// --battle the launcher that opens that battle (with --autoplay, the bot that plays);
// for the level bot (--autoplay alone) the player of the battles the land opens.
#include "engine/app/options.h"
#include "engine/scene/world.h"
#include "game/battle/battle_entry_setup.h"

namespace petloom {

BattleEntry BuildBattleStart(engine::World& w, engine::GameObject* gameplayRoot, const engine::Options& options);

}  // namespace petloom
