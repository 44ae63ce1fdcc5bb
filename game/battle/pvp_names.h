#pragma once
// The names pvp opponents and the ranking board's other rows carry, read once from
// assets/config/pvp_names.json ("names": a list of texts). A missing or unreadable
// list is reported once and the boards make up "Player1234"-style names instead.
#include <filesystem>
#include <string>
#include <vector>

namespace petloom {

const std::vector<std::string>& PvpNames();
// The names of the list file; `problems` gets "<file> <json-pointer>: <rule>" lines.
std::vector<std::string> LoadPvpNames(const std::filesystem::path& file, std::vector<std::string>& problems);

}  // namespace petloom
