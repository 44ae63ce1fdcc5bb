#pragma once
// Whether this session's progress reaches the disk, told once. Every place that saves
// reports here a write the system refused (a read-only folder or file, a full disk,
// a file where a folder should be, a failing disk). The first refusal of the session
// is logged as an error that says progress cannot be saved and why; every later one
// is a debug line, so a session played on a full disk or a read-only folder gives one
// message, not one per save. A refused write never touches what is already on disk
// (files.h, sqlite_prefs.h): the game plays on with what it has in memory.
#include <string_view>

namespace engine::saving {

// Logs `line` (it names the file and the cause) as the session's one error about
// saving, or as a debug line when a refusal was reported already. True when it was
// the error.
bool reportRefused(std::string_view line);
// True from the first refusal of the session on.
bool refused();
// A caller's line about what it could not save (a pet's progress, a badge): a warning
// while no refusal explains it, a debug line once one was reported.
void noteUnsaved(std::string_view line);
// Forgets every refusal (a new data folder: files::setDataDir; tests).
void resetRefusals();

}  // namespace engine::saving
