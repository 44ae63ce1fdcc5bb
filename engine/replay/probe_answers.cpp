/*
 * Connects a probe to the current player or recorder: probeStarted() fixes its number and any
 * recorded answer, and the same ProbeStart must come back to probeAnswered() so that the answer is
 * filed under that number.
 */
#include "engine/replay/probe_answers.h"

#include "engine/replay/replay_player.h"
#include "engine/replay/replay_recorder.h"

namespace engine {

ProbeStart probeStarted() {
  ProbeStart start;
  if (ReplayPlayer* player = ReplayPlayer::current()) {
    start.replaying = true;
    if (const RecordedProbe* p = player->probeStarted()) {
      start.recorded = true;
      start.answer = *p;
      start.number = p->number;
    }
    return start;
  }
  if (ReplayRecorder* recorder = ReplayRecorder::current()) start.number = recorder->probeStarted();
  return start;
}

void probeAnswered(const ProbeStart& probe, ProbeAnswer answer) {
  if (probe.replaying) return;
  if (ReplayRecorder* recorder = ReplayRecorder::current()) recorder->probeAnswered(probe.number, answer);
}

bool answerDue(const RecordedProbe& answer) {
  const ReplayPlayer* player = ReplayPlayer::current();
  // An answer of frame 12 is due once framesPlayed() reaches 12.
  return !player || player->framesPlayed() >= answer.frame;
}

}  // namespace engine
