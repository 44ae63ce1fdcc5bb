#pragma once
// Records kept as JSON files below the private data directory:
// <data>/<directoryName>/<fileName>, no extension.
//
// Writing is atomic and keeps the previous good content as <fileName>.bak. Reading a
// file that is damaged (not JSON, not a record, larger than kMaxFileBytes) falls back
// to the .bak copy, else to a new record, with a warning naming the file. A damaged
// file is never simply written over: the save that replaces it first renames it to
// <fileName>.corrupt-<n> (first free n up to kMaxDamagedCopies), so it can still be
// looked at or repaired by hand.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/storage/files.h"
#include "engine/storage/json.h"
#include "game/data/json_fields.h"
#include "game/data/save_slot.h"

namespace petloom {

class SimpleSave {
 public:
  static std::filesystem::path GetDataDirectoryPath(std::string_view directoryName);
  static std::filesystem::path GetFilePath(std::string_view fileName, std::string_view directoryName);

  // The stored record; nullopt when there is no file or nothing readable.
  // A save of the file held back to the end of the frame is written first.
  template <class T>
  static std::optional<T> TryLoadData(std::string_view fileName, std::string_view directoryName) {
    writePendingSave(fileName, directoryName);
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

  // True when the file holds the record, safe against a power cut. Creates the
  // directory; failures are logged. The file's content becomes the backup first; a
  // file that holds these very bytes already is not written again (nor its backup,
  // when that holds them too). It replaces a save of the same file held back to the
  // end of the frame.
  template <class T>
  static bool SaveData(const T& obj, std::string_view fileName, std::string_view directoryName) {
    SaveSlot& s = slot(fileName, directoryName);
    WriteJsonText(obj, s.text);
    s.isGood = &isRecord<T>;
    dropHeld(s);  // this write carries the newer record
    return writeSlot(s);
  }

  // Saves the record as it is now, at the end of the frame (engine/storage/
  // pending_writes.h): however often a file is saved so in one frame, it is written
  // once, with the last record given. For progress that is saved often and shows no
  // grant (what a grant shows is saved with SaveData, whose result says it is on disk).
  // A failed write is logged.
  template <class T>
  static void SaveDataAtEndOfFrame(const T& obj, std::string_view fileName, std::string_view directoryName) {
    SaveSlot& s = slot(fileName, directoryName);
    WriteJsonText(obj, s.pendingText);
    s.isGood = &isRecord<T>;
    hold(s);
  }
  // Writes every save held back; the end of the frame (and every other place named in
  // pending_writes.h) calls it.
  static void WritePendingSaves();
  // How many files have a save held back.
  static int PendingSaves();

  // True when the file (and its backup) is gone afterwards, also when there was none.
  // A save of it held back to the end of the frame is dropped.
  static bool DeleteData(std::string_view fileName, std::string_view directoryName);

  static std::filesystem::path BackupPath(const std::filesystem::path& file);
  // <file>.corrupt-<n>, where a damaged file is kept when a save replaces it.
  static std::filesystem::path DamagedCopyPath(const std::filesystem::path& file, int n);

  // Each record is a few hundred bytes; a file above this is damaged and is not read.
  static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;
  // Damaged copies kept per file; once all are taken, later damage is written over (logged).
  static constexpr int kMaxDamagedCopies = 8;

 private:
  // True when `json` reads as a T; decides whether the replaced file is worth keeping as
  // .bak. It guards the backup: a damaged file must never become the previous good copy.
  template <class T>
  static bool isRecord(const engine::Json& json) {
    JsonReport quiet{"", true};
    T probe{};
    return FromJsonValue(json, probe, quiet);
  }
  static std::optional<engine::Json> readRecord(const std::filesystem::path& file, bool backup);
  // The file's slot, made at its first save (again after the data folder changes).
  static SaveSlot& slot(std::string_view fileName, std::string_view directoryName);
  static bool writeSlot(SaveSlot& s);
  static void hold(SaveSlot& s);
  static void dropHeld(SaveSlot& s);
  static void writePendingSave(std::string_view fileName, std::string_view directoryName);
  static void keepDamagedAside(const std::filesystem::path& file);
  static void noteRecovered(const std::filesystem::path& file);
  static void noteLost(const std::filesystem::path& file);
};

}  // namespace petloom
