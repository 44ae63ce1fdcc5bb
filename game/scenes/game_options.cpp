/*
 * Holds one process-wide copy of the options, default-constructed until setGameOptions overwrites
 * it; readers get a reference.
 */
#include "game/scenes/game_options.h"

namespace petloom {
namespace {
engine::Options& stored() {
  static engine::Options o;
  return o;
}
}  // namespace
const engine::Options& gameOptions() { return stored(); }
void setGameOptions(const engine::Options& options) { stored() = options; }
}  // namespace petloom
