#pragma once
// The battle's part of the main scene: the battle button and matching screen, and for
// --battle the launcher that opens that battle (with --autoplay, the bot that plays);
// for the level bot (--autoplay alone) the player of the battles the land opens.
#include "engine/app/options.h"
#include "engine/scene/world.h"

namespace petloom {

void BuildBattleStart(engine::World& w, engine::GameObject* gameplayRoot, const engine::Options& options);

}  // namespace petloom
