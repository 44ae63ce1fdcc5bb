#pragma once
// Compact JSON text of the save records written straight into a reused buffer: the
// bytes engine::dumpJson gives for the same values (keys in the order written, no
// spaces), without building a JSON tree. Once the buffer has held a record, writing it
// again allocates nothing, unless a text holds something other than printable ASCII
// (then that text goes through the JSON library, for the very escapes it writes).
#include <string>
#include <string_view>

namespace petloom {

class JsonTextWriter {
 public:
  // Starts `out` over, keeping its room.
  explicit JsonTextWriter(std::string& out) : out_(out) { out_.clear(); }

  void beginObject() { open('{'); }
  void endObject() { close('}'); }
  void beginArray() { open('['); }
  void endArray() { close(']'); }
  // A key of plain ASCII without quotes or backslashes (the records' own keys).
  void key(std::string_view name);
  void value(int v);
  void value(bool v);
  void value(std::string_view text);

 private:
  void separate() {
    if (needComma_) out_.push_back(',');
  }
  void open(char c) {
    separate();
    out_.push_back(c);
    needComma_ = false;
  }
  void close(char c) {
    out_.push_back(c);
    needComma_ = true;
  }
  std::string& out_;
  bool needComma_ = false;  // a value or a container closed just before
};

}  // namespace petloom
