#include "game/data/simple_save.h"

#include "engine/log/log.h"
#include "engine/storage/files.h"
#include "engine/storage/save_refusals.h"

namespace petloom {

namespace fs = std::filesystem;

fs::path SimpleSave::GetDataDirectoryPath(std::string_view directoryName) {
  return engine::files::dataDir() / fs::path(std::string(directoryName));
}

fs::path SimpleSave::GetFilePath(std::string_view fileName, std::string_view directoryName) {
  return GetDataDirectoryPath(directoryName) / fs::path(std::string(fileName));
}

fs::path SimpleSave::BackupPath(const fs::path& file) {
  fs::path p = file;
  p += ".bak";
  return p;
}

fs::path SimpleSave::DamagedCopyPath(const fs::path& file, int n) {
  fs::path p = file;
  p += ".corrupt-" + std::to_string(n);
  return p;
}

std::optional<engine::Json> SimpleSave::readRecord(const fs::path& file, bool backup) {
  const fs::path path = backup ? BackupPath(file) : file;
  auto read = engine::files::readAtMost(path, kMaxFileBytes);
  if (read.status == engine::files::BoundedRead::TooLarge) {
    engine::Log::warnf("save: {}: {} bytes, more than the {} a save file may hold; treated as damaged",
                       path.string(), read.size, kMaxFileBytes);
    return std::nullopt;
  }
  if (read.status != engine::files::BoundedRead::Ok) return std::nullopt;
  auto json = engine::parseJson(read.text, path.string());
  if (json && !json->is_object()) {
    engine::Log::warnf("save: {}: the top level is not an object", path.string());
    return std::nullopt;
  }
  return json;
}

bool SimpleSave::writeRecord(std::string_view fileName, std::string_view directoryName, const engine::Json& json,
                             bool (*isGood)(const engine::Json&)) {
  try {
    const fs::path dir = GetDataDirectoryPath(directoryName);
    if (!engine::files::createDirectories(dir)) {
      engine::saving::noteUnsaved(fmt::format(
          "save: cannot create the folder {}; {} not saved", dir.string(), fileName));
      return false;
    }
    const fs::path file = dir / fs::path(std::string(fileName));
    // Keep the last good content as the backup before replacing it; keep damaged
    // content aside under its own name rather than losing it.
    auto old = engine::files::readAtMost(file, kMaxFileBytes);
    if (old.status == engine::files::BoundedRead::Ok) {
      auto parsed = engine::parseJson(old.text, file.string());
      if (parsed && parsed->is_object() && isGood(*parsed)) {
        engine::files::writeAll(BackupPath(file), old.text);
      } else if (!old.text.empty()) {
        keepDamagedAside(file);
      }
    } else if (old.status != engine::files::BoundedRead::Missing) {
      keepDamagedAside(file);
    }
    return engine::files::writeAll(file, engine::dumpJson(json));
  } catch (const std::exception& e) {
    engine::Log::errorf("save: {} in {}: {}", fileName, directoryName, e.what());
    return false;
  }
}

void SimpleSave::keepDamagedAside(const fs::path& file) {
  for (int n = 1; n <= kMaxDamagedCopies; ++n) {
    const fs::path aside = DamagedCopyPath(file, n);
    std::error_code ec;
    if (fs::symlink_status(aside, ec).type() != fs::file_type::not_found) continue;
    fs::rename(file, aside, ec);
    if (ec) {
      engine::Log::errorf("save: cannot keep the damaged {} aside as {}: {}; it is written over", file.string(),
                          aside.string(), ec.message());
    } else {
      engine::Log::warnf("save: kept the damaged {} as {}", file.string(), aside.string());
    }
    return;
  }
  engine::Log::warnf("save: {} damaged copies of {} are kept already; this damaged one is written over",
                     kMaxDamagedCopies, file.string());
}

bool SimpleSave::DeleteData(std::string_view fileName, std::string_view directoryName) {
  try {
    const fs::path file = GetFilePath(fileName, directoryName);
    const bool main = engine::files::remove(file);
    const bool backup = engine::files::remove(BackupPath(file));
    return main && backup;
  } catch (const std::exception& e) {
    engine::Log::errorf("save: cannot delete {} in {}: {}", fileName, directoryName, e.what());
    return false;
  }
}

void SimpleSave::noteRecovered(const fs::path& file) {
  engine::Log::warnf("save: {} is damaged; loaded the previous copy {}", file.string(), BackupPath(file).string());
}

void SimpleSave::noteLost(const fs::path& file) {
  engine::Log::warnf("save: {} is damaged and has no usable previous copy; starting a new record (the next save "
                     "keeps the damaged file aside as .corrupt-<n>, up to {} copies)",
                     file.string(), kMaxDamagedCopies);
}

}  // namespace petloom
