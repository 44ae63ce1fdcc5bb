#pragma once
// The content checker: loads every content file (the configuration and its
// catalogues, pools, paths, modules, levels, and the folders of
// content_file_checks.h) and reports each problem as "<file> <json-pointer>: <rule>".
// A file that cannot be read at all is one error; what refers to it is not
// reported again. Warnings are listed too, prefixed "warning: ", and are not counted.
#include <filesystem>
#include <string>
#include <vector>

namespace petloom {

struct RunnerLevelSettings;

// Checks the shipped assets (assetsDir()). Returns the number of errors.
int checkContent(std::vector<std::string>& errors);
// Checks the assets under `assets` with the scene's slot settings.
int checkContentIn(const std::filesystem::path& assets, std::vector<std::string>& errors);
// With renderSounds false the sound recipes are read and checked but not rendered, so a
// recipe that renders to silence or clips is not found: the start-up check leaves those
// to --check-content (the game plays such a sound as it renders).
int checkContentIn(const std::filesystem::path& assets, const RunnerLevelSettings& scene,
                   std::vector<std::string>& errors, bool renderSounds = true);

// `petloom --check-content [DIR]`: checks DIR (the game's content folder when empty),
// prints every line and the count on standard output; returns the exit status, 0
// when there is no error, else 1.
int runContentCheck(const std::string& dir);
// Before the game starts: checks the game's content folder, all but the sound renders
// (the longest part of the check). On an error (no content found at all included)
// prints the checker's lines on standard error and returns false.
bool contentReadyToStart();

}  // namespace petloom
