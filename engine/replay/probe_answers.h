#pragma once
// The connectivity probe's answers come from outside the game, so recordings keep
// them. A probe calls probeStarted() as it starts:
//  - while a replay plays, it is handed the answer the recorded session got and the
//    frame that acted on it; it makes no request, waits until answerDue() for that
//    frame and acts on the recorded answer (a NoAddress answer at once, as it was).
//    With no recorded answer (the session ended first) it never answers.
//  - otherwise it asks as always and, on the main thread in the frame that acts on
//    the answer, hands it to probeAnswered(), which a recording writes down.
#include <cstdint>

#include "engine/replay/replay_file.h"

namespace engine {

struct ProbeStart {
  std::uint64_t number = 0;  // this run's probes count from 0 in the order they start
  bool replaying = false;    // a replay answers for the probe: no request is made
  bool recorded = false;     // replaying: the recorded session got an answer
  RecordedProbe answer;      // replaying and recorded: that answer and its frame
};

ProbeStart probeStarted();
void probeAnswered(const ProbeStart& probe, ProbeAnswer answer);
// Replaying: whether the replay has reached the frame of a recorded answer.
bool answerDue(const RecordedProbe& answer);

}  // namespace engine
