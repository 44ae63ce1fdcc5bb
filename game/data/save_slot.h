#pragma once
// What SimpleSave keeps for one record file once it has been saved: its paths, worked
// out once, and reused buffers for the record's text, for the file read back, and for
// the bytes it last wrote. After the first save of a record, saving it again allocates
// nothing.
#include <string>

#include "engine/storage/atomic_file.h"
#include "engine/storage/json.h"

namespace petloom {

struct SaveSlot {
  std::string fileName;
  std::string directoryName;
  std::string folder;                  // <data>/<directoryName>
  engine::files::AtomicFile file;      // <folder>/<fileName>
  engine::files::AtomicFile backup;    // <file>.bak
  std::string text;                    // the record being written
  std::string read;                    // the file as it was before this write
  // What the file held after this process last wrote it; a file that still reads so is
  // a record we wrote, and needs no parsing to be known good.
  std::string written;
  bool writtenKnown = false;
  // A save held back to the end of the frame: its text, and how to tell a good file.
  bool pending = false;
  std::string pendingText;
  bool (*isGood)(const engine::Json&) = nullptr;
};

}  // namespace petloom
