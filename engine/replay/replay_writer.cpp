/*
 * Collects output in one fixed buffer and hands it to the C file in large pieces. The put and hex
 * calls get their space from reserve(), which empties the buffer when the next piece does not fit.
 * A null file_ is the single off state: it holds before open(), after close() and after a failed
 * write, and each writing step checks it.
 */
#include "engine/replay/replay_writer.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "engine/log/log.h"

namespace engine {

bool ReplayWriter::open(const std::filesystem::path& file) {
  close();
  path_ = file.string();
  file_ = std::fopen(file.c_str(), "wb");
  if (!file_) {
    Log::warnf("record: cannot write '{}': {}; this session is not recorded", path_, std::strerror(errno));
    return false;
  }
  used_ = 0;
  return true;
}

void ReplayWriter::fail(int err) {
  Log::warnf("record: writing '{}' failed: {}; recording stopped, the game goes on", path_, std::strerror(err));
  std::fclose(file_);
  file_ = nullptr;
  used_ = 0;
}

void ReplayWriter::flush() {
  if (!file_) return;
  if (used_ > 0 && std::fwrite(buffer_, 1, used_, file_) != used_) {
    fail(errno);
    return;
  }
  used_ = 0;
  if (std::fflush(file_) != 0) fail(errno);
}

void ReplayWriter::close() {
  if (!file_) return;
  flush();
  // flush() may have failed and already closed the file, hence the second check.
  if (file_ && std::fclose(file_) != 0)
    Log::warnf("record: closing '{}' failed: {}; the recording may be incomplete", path_, std::strerror(errno));
  file_ = nullptr;
}

// Gives room for n bytes in a row without claiming it: the caller must add n to used_ after
// writing. With 65530 bytes used, asking for 10 would pass 65536, so the buffer is written out and
// the start is returned.
char* ReplayWriter::reserve(std::size_t n) {
  if (!file_) return nullptr;
  if (used_ + n > kBufferBytes) {
    if (std::fwrite(buffer_, 1, used_, file_) != used_) {
      fail(errno);
      return nullptr;
    }
    used_ = 0;
  }
  return n <= kBufferBytes ? buffer_ + used_ : nullptr;
}

ReplayWriter& ReplayWriter::put(std::string_view text) {
  while (!text.empty() && file_) {
    // Text longer than the buffer goes in pieces: 100000 bytes become 65536 and then 34464.
    const std::size_t n = std::min(text.size(), kBufferBytes);
    char* at = reserve(n);
    if (!at) break;
    std::memcpy(at, text.data(), n);
    used_ += n;
    text.remove_prefix(n);
  }
  return *this;
}

ReplayWriter& ReplayWriter::put(char c) {
  if (char* at = reserve(1)) {
    *at = c;
    ++used_;
  }
  return *this;
}

namespace {
template <class T>
void putNumber(ReplayWriter& w, T v) {
  char text[64];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  if (ec == std::errc()) w.put(std::string_view(text, static_cast<std::size_t>(end - text)));
}
}  // namespace

ReplayWriter& ReplayWriter::put(std::int64_t v) { putNumber(*this, v); return *this; }
ReplayWriter& ReplayWriter::put(std::uint64_t v) { putNumber(*this, v); return *this; }
ReplayWriter& ReplayWriter::put(float v) { putNumber(*this, v); return *this; }
ReplayWriter& ReplayWriter::put(double v) { putNumber(*this, v); return *this; }

ReplayWriter& ReplayWriter::hex(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  for (const char c : bytes) {
    // Unsigned, so that bytes of 128 and up do not give a negative index; 0x4B gives "4b".
    const auto b = static_cast<unsigned char>(c);
    char* at = reserve(2);
    if (!at) break;
    at[0] = digits[b >> 4];
    at[1] = digits[b & 15];
    used_ += 2;
  }
  return *this;
}

}  // namespace engine
