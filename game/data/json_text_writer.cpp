#include "game/data/json_text_writer.h"

#include <charconv>

#include "engine/storage/json.h"

namespace petloom {

namespace {

// Written byte for byte inside quotes by the JSON library too: printable ASCII that
// needs no escape.
bool plainText(std::string_view text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7e || c == '"' || c == '\\') return false;
  }
  return true;
}

}  // namespace

void JsonTextWriter::key(std::string_view name) {
  separate();
  out_.push_back('"');
  out_.append(name);
  out_.append("\":");
  needComma_ = false;
}

void JsonTextWriter::value(int v) {
  separate();
  char digits[16];
  const auto r = std::to_chars(digits, digits + sizeof digits, v);
  out_.append(digits, r.ptr);
  needComma_ = true;
}

void JsonTextWriter::value(bool v) {
  separate();
  out_.append(v ? "true" : "false");
  needComma_ = true;
}

void JsonTextWriter::value(std::string_view text) {
  separate();
  if (plainText(text)) {
    out_.push_back('"');
    out_.append(text);
    out_.push_back('"');
  } else {
    // Escapes and damaged UTF-8 exactly as every other JSON text of the game has them.
    out_.append(engine::dumpJson(engine::Json(std::string(text))));
  }
  needComma_ = true;
}

}  // namespace petloom
