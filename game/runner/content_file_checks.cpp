/*
 * Reads content files with the game's and the engine's own parsers and turns what goes wrong into
 * problem lines. checkFolder lists a folder and readContent turns each file into JSON; the
 * folder's callback then parses it inside keepLogged, which captures whatever the parser logs.
 * Those parse results are dropped, while the pet looks are handed to the caller. The missions and
 * the pet looks are single files whose problems also arrive through an object besides the log.
 * Everything is appended to `out`, so the lines follow the order of the calls.
 */
#include "game/runner/content_file_checks.h"

#include <algorithm>
#include <functional>

#include "engine/anim/anim_controller.h"
#include "engine/audio/sound_recipe.h"
#include "engine/fx/effect_def.h"
#include "engine/log/log.h"
#include "engine/render/mesh_library.h"
#include "engine/render/model.h"
#include "engine/storage/files.h"
#include "engine/storage/json.h"
#include "game/core/localization_data.h"
#include "game/data/json_fields.h"
#include "game/data/mission_daily_so.h"
#include "game/pets/pet_look.h"

namespace petloom {
namespace {

namespace fs = std::filesystem;
using engine::Json;

// Reads and parses one file; nullopt (and one line) when it cannot be read or is not JSON.
std::optional<Json> readContent(const fs::path& file, const std::string& rel, std::string* text,
                                std::vector<std::string>& out) {
  auto bytes = engine::files::readAll(file);
  if (!bytes) {
    // The existence test runs after the failed read, so it only picks the wording.
    out.push_back(rel + " : " + (engine::files::exists(file) ? "cannot be read" : "file missing"));
    return std::nullopt;
  }
  std::optional<Json> json;
  {
    engine::LogCapture quiet;  // the line below says it once
    json = engine::parseJson(*bytes, rel);
  }
  if (!json) {
    out.push_back(rel + " : not valid JSON");
    return std::nullopt;
  }
  // Moved only once parsing is over, because parseJson reads these same bytes.
  if (text) *text = std::move(*bytes);
  return json;
}

// Runs `parse` and keeps every warning or error it logs as a problem of the file.
void keepLogged(const std::function<void()>& parse, std::vector<std::string>& out) {
  // The capture has to exist before `parse` runs, and its lines are copied while it is still
  // alive.
  engine::LogCapture capture;
  parse();
  for (const auto& line : capture.lines())
    if (line.level != engine::LogLevel::Info) out.push_back(line.text);
}

using FileCheck = std::function<void(const Json& doc, const std::string& text, const std::string& rel,
                                     const std::string& name)>;

// Every *.json file of <assets>/<folder>, in name order; a missing or empty folder is one line.
void checkFolder(const fs::path& assets, const std::string& folder, const FileCheck& check,
                 std::vector<std::string>& out) {
  std::error_code ec;
  std::vector<fs::path> files;
  // With `ec` passed in, a failed open or step sets the code instead of throwing. A failure part
  // way ends the loop, and the folder is then reported instead of a partial list being checked.
  // Subfolders are not entered.
  for (fs::directory_iterator it(assets / folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json") files.push_back(it->path());
  if (ec) {
    out.push_back(folder + "/ : folder missing or unreadable (" + ec.message() + ")");
    return;
  }
  if (files.empty()) {
    out.push_back(folder + "/ : no content files");
    return;
  }
  // Directory iteration has no specified order; sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    // For fx/burst.json, `rel` is "fx/burst.json" and the name given to the check is "burst".
    const std::string rel = folder + "/" + file.filename().string();
    std::string text;
    if (auto doc = readContent(file, rel, &text, out))
      keepLogged([&] { check(*doc, text, rel, file.stem().string()); }, out);
  }
}

void checkMissions(const fs::path& assets, std::vector<std::string>& out) {
  const std::string rel = "config/MissionDailySO.json";
  auto root = readContent(assets / rel, rel, nullptr, out);
  if (!root) return;
  JsonReport r(rel, true);
  // Points into either `root` or `inner`. Both are declared outside the branches so that the list
  // is still alive when it is parsed below.
  const Json* list = nullptr;
  std::optional<Json> inner;
  if (!root->is_object() || !root->contains("jsonData")) {
    r.problem("/jsonData", "missing mission list");
  } else if (const Json& data = (*root)["jsonData"]; data.is_string()) {
    // The list may be stored as JSON text; the game reads text that does not parse as no missions.
    engine::LogCapture quiet;
    inner = engine::parseJson(data.get<std::string>(), rel);
    if (inner) list = &*inner;
    else r.problem("/jsonData", "the mission list text is not valid JSON");
  } else {
    list = &data;
  }
  if (list) {
    if (!list->is_array()) r.problem("/jsonData", "the mission list must be an array");
    else if (ParseMissionList(*list, r).empty()) r.problem("/jsonData", "no missions");
  }
  out.insert(out.end(), r.messages().begin(), r.messages().end());
}

}  // namespace

bool LoadPetLooksIn(const fs::path& assets, PetLookLibrary& looks, std::vector<std::string>& out) {
  const std::string rel = "config/pet_looks.json";
  auto root = readContent(assets / rel, rel, nullptr, out);
  if (!root) return false;
  // The library is replaced even when the file has faults inside; the return value only tells
  // whether the JSON could be read. loadProblems is read after this assignment, so it belongs to
  // the new library.
  keepLogged([&] { looks = PetLookLibrary::FromJson(*root, rel); }, out);
  out.insert(out.end(), looks.loadProblems.begin(), looks.loadProblems.end());
  return true;
}

// Runs the parsers for their messages alone. The pet looks are not covered here; they go through
// LoadPetLooksIn.
void CheckStandaloneContent(const fs::path& assets, std::vector<std::string>& out) {
  checkFolder(
      assets, "fx",
      [](const Json& doc, const std::string&, const std::string& rel, const std::string& name) {
        engine::parseEffect(doc, rel, name);
      },
      out);
  // One library serves every model file. The callback may hold it by reference because checkFolder
  // runs the callback before returning.
  const engine::MeshLibrary meshes;
  checkFolder(
      assets, "models",
      [&](const Json&, const std::string& text, const std::string& rel, const std::string&) {
        engine::parseModel(text, rel, meshes);
      },
      out);
  checkFolder(
      assets, "anim",
      [](const Json&, const std::string& text, const std::string& rel, const std::string& name) {
        engine::parseAnimController(text, name, rel);
      },
      out);
  checkFolder(
      assets, "captions",
      [](const Json& doc, const std::string&, const std::string& rel, const std::string&) {
        LocalizationData::FromJson(doc, rel);
      },
      out);
  checkFolder(
      assets, "sounds",
      [](const Json& doc, const std::string&, const std::string& rel, const std::string& name) {
        engine::parseRecipe(doc, rel, name);
      },
      out);
  checkMissions(assets, out);
}

}  // namespace petloom
