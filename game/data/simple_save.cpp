#include "game/data/simple_save.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/log/log.h"
#include "engine/storage/files.h"
#include "engine/storage/pending_writes.h"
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

namespace {

struct SaveSlots {
  unsigned generation = 0;
  bool made = false;
  std::vector<std::unique_ptr<SaveSlot>> slots;
  std::vector<SaveSlot*> pending;
};

SaveSlots& saveSlots() {
  static SaveSlots s;
  return s;
}

// Slots belong to the data folder they were made for.
SaveSlots& currentSlots() {
  SaveSlots& all = saveSlots();
  const unsigned generation = engine::files::dataDirGeneration();
  if (!all.made || all.generation != generation) {
    all.slots.clear();
    all.pending.clear();
    // One pet file each and the badges, with room to spare.
    all.slots.reserve(64);
    all.pending.reserve(64);
    all.generation = generation;
    all.made = true;
  }
  return all;
}

SaveSlot* findSlot(SaveSlots& all, std::string_view fileName, std::string_view directoryName) {
  for (auto& s : all.slots)
    if (s->fileName == fileName && s->directoryName == directoryName) return s.get();
  return nullptr;
}

bool isFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void dropPending(SaveSlots& all, SaveSlot& s) {
  if (!s.pending) return;
  s.pending = false;
  all.pending.erase(std::remove(all.pending.begin(), all.pending.end(), &s), all.pending.end());
}

}  // namespace

SaveSlot& SimpleSave::slot(std::string_view fileName, std::string_view directoryName) {
  SaveSlots& all = currentSlots();
  if (SaveSlot* s = findSlot(all, fileName, directoryName)) return *s;
  auto made = std::make_unique<SaveSlot>();
  made->fileName = fileName;
  made->directoryName = directoryName;
  const fs::path dir = GetDataDirectoryPath(directoryName);
  const fs::path file = dir / fs::path(std::string(fileName));
  made->folder = dir.string();
  made->file = engine::files::AtomicFile(file);
  made->backup = engine::files::AtomicFile(BackupPath(file));
  // A record is a few hundred bytes: room for it from the start, so the saves after
  // this one find their buffers big enough.
  constexpr std::size_t kRecordRoom = 1024;
  for (std::string* b : {&made->text, &made->read, &made->written, &made->pendingText}) b->reserve(kRecordRoom);
  all.slots.push_back(std::move(made));
  return *all.slots.back();
}

bool SimpleSave::writeSlot(SaveSlot& s) {
  try {
    if (!isFolder(s.folder) && !engine::files::createDirectories(s.folder)) {
      engine::saving::noteUnsaved(fmt::format(
          "save: cannot create the folder {}; {} not saved", s.folder, s.fileName));
      return false;
    }
    // Keep the last good content as the backup as it is replaced; keep damaged
    // content aside under its own name rather than losing it.
    std::uint64_t size = 0;
    bool keepBackup = false;
    const auto old = engine::files::readAtMostInto(s.file.path().c_str(), kMaxFileBytes, s.read, size);
    if (old == engine::files::BoundedRead::Ok) {
      if (s.read == s.text) {
        // Already on disk as it is. The backup is made to hold it too, as a save of the
        // same bytes always left it, so a damaged file later falls back to this record.
        s.written.assign(s.text);
        s.writtenKnown = true;
        std::uint64_t backupSize = 0;
        if (engine::files::readAtMostInto(s.backup.path().c_str(), kMaxFileBytes, s.read, backupSize) !=
                engine::files::BoundedRead::Ok ||
            s.read != s.text)
          s.backup.write(s.text);
        return true;
      }
      // What we wrote last is a record; anything else is parsed to find out.
      bool good = s.writtenKnown && s.read == s.written;
      if (!good) {
        auto parsed = engine::parseJson(s.read, s.file.path());
        good = parsed && parsed->is_object() && s.isGood && s.isGood(*parsed);
      }
      // A good file becomes the backup as the new one replaces it.
      keepBackup = good;
      if (!good && !s.read.empty()) {
        keepDamagedAside(s.file.path());
      }
    } else if (old != engine::files::BoundedRead::Missing) {
      keepDamagedAside(s.file.path());
    }
    s.writtenKnown = false;
    if (!(keepBackup ? s.file.replaceKeeping(s.text, s.backup, s.read) : s.file.write(s.text))) return false;
    s.written.assign(s.text);
    s.writtenKnown = true;
    return true;
  } catch (const std::exception& e) {
    engine::Log::errorf("save: {} in {}: {}", s.fileName, s.directoryName, e.what());
    return false;
  }
}

void SimpleSave::dropHeld(SaveSlot& s) { dropPending(currentSlots(), s); }

void SimpleSave::hold(SaveSlot& s) {
  engine::pending_writes::setFlusher(&SimpleSave::WritePendingSaves);
  if (s.pending) return;  // written once, with the text just given
  s.pending = true;
  currentSlots().pending.push_back(&s);
}

void SimpleSave::WritePendingSaves() {
  SaveSlots& all = saveSlots();
  if (all.pending.empty()) return;
  // Whatever a write below holds back waits for the next call.
  for (std::size_t i = 0; i < all.pending.size(); ++i) {
    SaveSlot& s = *all.pending[i];
    if (!s.pending) continue;  // written or dropped since it was held
    s.pending = false;
    s.text.swap(s.pendingText);
    if (!writeSlot(s))
      engine::saving::noteUnsaved(fmt::format("save: {} could not be saved; the game keeps it in memory",
                                              s.file.path()));
  }
  all.pending.clear();
}

int SimpleSave::PendingSaves() { return static_cast<int>(currentSlots().pending.size()); }

void SimpleSave::writePendingSave(std::string_view fileName, std::string_view directoryName) {
  SaveSlots& all = currentSlots();
  SaveSlot* s = findSlot(all, fileName, directoryName);
  if (!s || !s->pending) return;
  dropPending(all, *s);
  s->text.swap(s->pendingText);
  if (!writeSlot(*s))
    engine::saving::noteUnsaved(fmt::format("save: {} could not be saved; the game keeps it in memory",
                                            s->file.path()));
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
    SaveSlots& all = currentSlots();
    if (SaveSlot* s = findSlot(all, fileName, directoryName)) {
      dropPending(all, *s);  // else the end of the frame would bring the file back
      s->writtenKnown = false;
    }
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
