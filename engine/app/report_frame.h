#pragma once
// The hosts' one call per frame into --stats: the frame's wall time, its game time
// and what the renderer drew (nothing without a renderer). Does nothing while no
// FrameReport lives.
namespace engine {
void reportFrame(double wallSeconds, double gameSeconds);
}
