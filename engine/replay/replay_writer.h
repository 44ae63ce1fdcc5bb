#pragma once
// A buffered line writer for replay files: text and exact numbers go into a fixed
// buffer that is written out when full, at flush() and at close(). Nothing is
// allocated after open(). A failing write or open logs one warning naming the file
// and turns the writer off; later calls do nothing, so the game plays on.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class ReplayWriter {
 public:
  static constexpr std::size_t kBufferBytes = 64 * 1024;

  ReplayWriter() = default;
  ~ReplayWriter() { close(); }
  ReplayWriter(const ReplayWriter&) = delete;
  ReplayWriter& operator=(const ReplayWriter&) = delete;

  bool open(const std::filesystem::path& file);
  bool ok() const { return file_ != nullptr; }

  ReplayWriter& put(std::string_view text);
  ReplayWriter& put(char c);
  ReplayWriter& put(std::int64_t v);
  ReplayWriter& put(std::uint64_t v);
  ReplayWriter& put(int v) { return put(static_cast<std::int64_t>(v)); }
  // The shortest text that reads back as exactly this value.
  ReplayWriter& put(float v);
  ReplayWriter& put(double v);
  ReplayWriter& hex(std::string_view bytes);
  ReplayWriter& endLine() { return put('\n'); }

  void flush();
  void close();

 private:
  void fail(int err);
  char* reserve(std::size_t n);
  std::FILE* file_ = nullptr;
  std::string path_;
  char buffer_[kBufferBytes];
  std::size_t used_ = 0;
};

}  // namespace engine
