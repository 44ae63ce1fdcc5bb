#pragma once
// Records kept as JSON files below the private data directory:
// <data>/<directoryName>/<fileName>, no extension.
//
// Writing is atomic and keeps the previous good content as <fileName>.bak. Reading a
// file that is damaged (not JSON, not a record, larger than kMaxFileBytes) falls back
// to the .bak copy, else to a new record, with a warning naming the file. A damaged
// file is never simply written over: the save that replaces it first renames it to
// <fileName>.corrupt-<n> (first free n up to kMaxDamagedCopies), so it can still be
// looked at or mended by hand.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/storage/files.h"
#include "engine/storage/json.h"
#include "game/data/json_fields.h"

namespace petloom {

class SimpleSave {
 public:
  static std::filesystem::path GetDataDirectoryPath(std::string_view directoryName);
  static std::filesystem::path GetFilePath(std::string_view fileName, std::string_view directoryName);

  // The stored record; nullopt when there is no file or nothing readable.
  template <class T>
  static std::optional<T> TryLoadData(std::string_view fileName, std::string_view directoryName) {
    const auto file = GetFilePath(fileName, directoryName);
    for (int attempt = 0; attempt < 2; ++attempt) {
      const bool backup = attempt == 1;
      auto json = readRecord(file, backup);
      if (!json) {
        if (!backup && !engine::files::exists(file)) return std::nullopt;  // never saved
        continue;
      }
      JsonReport report{(backup ? BackupPath(file) : file).string()};
      T out{};
      if (FromJsonValue(*json, out, report)) {
        if (backup) noteRecovered(file);
        return out;
      }
    }
    noteLost(file);
    return std::nullopt;
  }

  // The stored record, or an empty (all-zero) one.
  template <class T>
  static T LoadData(std::string_view fileName, std::string_view directoryName) {
    auto r = TryLoadData<T>(fileName, directoryName);
    return r ? std::move(*r) : T{};
  }

  // True when the file was written. Creates the directory; failures are logged.
  template <class T>
  static bool SaveData(const T& obj, std::string_view fileName, std::string_view directoryName) {
    return writeRecord(fileName, directoryName, ToJsonValue(obj), &isRecord<T>);
  }

  // True when the file (and its backup) is gone afterwards, also when there was none.
  static bool DeleteData(std::string_view fileName, std::string_view directoryName);

  static std::filesystem::path BackupPath(const std::filesystem::path& file);
  // <file>.corrupt-<n>, where a damaged file is kept when a save replaces it.
  static std::filesystem::path DamagedCopyPath(const std::filesystem::path& file, int n);

  // Each record is a few hundred bytes; a file above this is damaged and is not read.
  static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;
  // Damaged copies kept per file; once all are taken, later damage is written over (logged).
  static constexpr int kMaxDamagedCopies = 8;

 private:
  // True when `json` reads as a T; decides whether the replaced file is worth keeping as .bak.
  template <class T>
  static bool isRecord(const engine::Json& json) {
    JsonReport quiet{"", true};
    T probe{};
    return FromJsonValue(json, probe, quiet);
  }
  static std::optional<engine::Json> readRecord(const std::filesystem::path& file, bool backup);
  static bool writeRecord(std::string_view fileName, std::string_view directoryName, const engine::Json& json,
                          bool (*isGood)(const engine::Json&));
  static void keepDamagedAside(const std::filesystem::path& file);
  static void noteRecovered(const std::filesystem::path& file);
  static void noteLost(const std::filesystem::path& file);
};

}  // namespace petloom
