#include "game/data/simple_save.h"

#include "engine/log/log.h"
#include "engine/storage/files.h"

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

std::optional<engine::Json> SimpleSave::readRecord(const fs::path& file, bool backup) {
  const fs::path path = backup ? BackupPath(file) : file;
  if (!engine::files::exists(path)) return std::nullopt;
  auto text = engine::files::readAll(path);
  if (!text) return std::nullopt;
  auto json = engine::parseJson(*text, path.string());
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
      engine::Log::errorf("save: cannot create the folder {}; {} not saved", dir.string(), fileName);
      return false;
    }
    const fs::path file = dir / fs::path(std::string(fileName));
    // Keep the last good content as the backup before replacing it.
    if (engine::files::exists(file)) {
      if (auto old = engine::files::readAll(file)) {
        auto parsed = engine::parseJson(*old, file.string());
        if (parsed && parsed->is_object() && isGood(*parsed)) engine::files::writeAll(BackupPath(file), *old);
      }
    }
    return engine::files::writeAll(file, engine::dumpJson(json));
  } catch (const std::exception& e) {
    engine::Log::errorf("save: {} in {}: {}", fileName, directoryName, e.what());
    return false;
  }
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
  engine::Log::warnf("save: {} is damaged and has no usable previous copy; starting a new record", file.string());
}

}  // namespace petloom
