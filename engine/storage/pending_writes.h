#pragma once
// Writes held back to the end of the frame. A record saved several times in one frame
// (or one kept waiting for the frame's last change) is written once, when the loop
// calls flush(); the same call comes wherever the process could stop or its records
// could stop being the ones played with, so nothing held back is lost:
//   the end of every frame (Engine::frame, after deferred destruction),
//   going to the background (Engine::setPaused(true)),
//   a replacing scene load, before the old scene goes (SceneManager),
//   quitting (Application::runQuitHandlers, after the handlers; Runtime's end),
//   another data folder (files::setDataDir, before it changes).
// The game registers one flusher, the function that writes what it holds back.
namespace engine::pending_writes {

using Flusher = void (*)();
// Replaces the flusher; nullptr removes it.
void setFlusher(Flusher flusher);
// Runs the flusher, if any. Allocates nothing of its own.
void flush();

}  // namespace engine::pending_writes
