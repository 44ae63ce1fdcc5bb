#pragma once
// The command-line options that change what a run does, as a recording keeps them:
// the language and what the bot or a demo plays. The data folder, the trace, the run
// length and the window are the replaying person's own choice and are not kept.
#include <string>
#include <utility>
#include <vector>

#include "engine/app/options.h"
#include "engine/replay/replay_file.h"

namespace engine {

std::vector<std::pair<std::string, std::string>> recordedRunOptions(const Options& options);

// Sets the recorded seed and options on `options` (a replay plays with what was
// recorded, whatever the command line says). False with `why` when a recorded value
// cannot be used; unknown names are refused too, so nothing plays half-configured.
// The window's size becomes the screen size the recording started with.
bool applyRecordedRunOptions(const Replay& replay, Options& options, std::string& why);

}  // namespace engine
