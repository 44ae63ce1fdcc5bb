/*
 * Edits a string of UTF-8 text and keeps its display and listeners in step. Typing arrives through
 * insert() and erase(), while setText() replaces the whole string; an actual change ends in
 * changed(), which refreshes the display, restarts the caret blink and calls onValueChanged. Focus
 * belongs to the current UI's event system, which focused(), focus() and unfocus() consult;
 * wasFocused_ only helps update() notice its arrival.
 */
#include "engine/ui/input_field.h"

#include <charconv>
#include <cmath>

#include "engine/render/rich_text.h"
#include "engine/time/time.h"
#include "engine/ui/ui_service.h"

namespace engine {

namespace {

// Counts the bytes that are not continuation bytes (binary 10xxxxxx), so the two bytes C3 A9 count
// as one.
std::size_t codePoints(std::string_view s) {
  std::size_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// Picks the length by range and puts six bits in each continuation byte: U+00E9 becomes C3 A9.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

void InputField::setText(std::string_view s) {
  // Only the length is limited here; contentType filters typed text in insert().
  if (characterLimit > 0 && codePoints(s) > characterLimit) {
    // Keep the first characterLimit code points.
    std::size_t n = 0, kept = 0;
    while (n < s.size()) {
      // Stops at the lead byte after the last kept character, so none is cut in half: limit 2 on
      // bytes 61 C3 A9 62 keeps three bytes.
      if ((static_cast<unsigned char>(s[n]) & 0xC0) != 0x80 && kept++ == characterLimit) break;
      ++n;
    }
    s = s.substr(0, n);
  }
  // Setting the same text calls no listeners, so a listener may set the text it was given without
  // looping.
  if (s == text_) return;
  text_.assign(s);
  changed();
}

void InputField::displayTextOf(std::string_view text, std::string& out) {
  constexpr std::string_view kInert = "</color>";
  out.clear();
  for (char c : text) {
    out.push_back(c);
    // The closing tag parts a typed bracket from the letters after it; text_ itself keeps what was
    // typed.
    if (c == '<') out.append(kInert);
  }
}

void InputField::refreshDisplay() {
  if (Text* t = display.get()) displayTextOf(text_, t->text);
  if (Text* p = placeholder.get()) p->setEnabled(text_.empty());
}

void InputField::changed() {
  refreshDisplay();
  blinkStart_ = Time::unscaledTime();
  onValueChanged.invoke(text_);
}

bool InputField::caretVisible() const {
  if (!focused()) return false;
  // The caret shows in the first half of each period, so restarting the blink makes it visible at
  // once.
  const double phase = std::fmod(Time::unscaledTime() - blinkStart_, 2.0 * kCaretBlinkSeconds);
  return phase < kCaretBlinkSeconds;
}

void InputField::update() {
  const bool now = focused();
  // Focus can also be given directly through the event system, so its arrival is noticed here.
  if (now && !wasFocused_) blinkStart_ = Time::unscaledTime();
  wasFocused_ = now;
}

bool InputField::accepts(char32_t cp) const {
  if (cp < 0x20 || cp == 0x7F || cp == 0xFFFD) return false;  // controls and undecodable bytes
  switch (contentType) {
    case ContentType::Standard: return true;
    case ContentType::Integer: return (cp >= U'0' && cp <= U'9') || cp == U'-';
    case ContentType::Alphanumeric:
      return (cp >= U'0' && cp <= U'9') || (cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z');
  }
  return false;
}

void InputField::insert(std::string_view utf8) {
  std::size_t count = codePoints(text_);
  const std::size_t before = text_.size();
  for (std::size_t i = 0; i < utf8.size();) {
    if (characterLimit > 0 && count >= characterLimit) break;
    // Decoding moves i forward, so the skips below still make progress.
    const char32_t cp = decodeUtf8(utf8, i);
    if (!accepts(cp)) continue;
    // A minus only leads an integer.
    if (contentType == ContentType::Integer && cp == U'-' && !text_.empty()) continue;
    appendUtf8(text_, cp);
    ++count;
  }
  if (text_.size() == before) return;
  changed();
}

void InputField::erase() {
  if (text_.empty()) return;
  // Steps back over continuation bytes to the lead byte, removing a whole character: 61 C3 A9
  // shrinks to 61.
  std::size_t n = text_.size() - 1;
  while (n > 0 && (static_cast<unsigned char>(text_[n]) & 0xC0) == 0x80) --n;
  text_.resize(n);
  changed();
}

void InputField::submit() {
  // Focus is dropped first, so a listener that focuses this or another field is not undone.
  unfocus();
  onSubmit.invoke(text_);
}

bool InputField::focused() const {
  const UI* ui = UI::current();
  return ui && ui->events().focused() == this;
}

void InputField::focus() {
  UI* ui = UI::current();
  if (!ui) return;
  const bool was = focused();
  ui->events().focus(this);
  // Checked again because the event system refuses an inactive field. Setting wasFocused_ keeps
  // update() from restarting the blink.
  if (!was && focused()) {
    blinkStart_ = Time::unscaledTime();
    wasFocused_ = true;
  }
}

void InputField::unfocus() {
  // Only the holder may clear the focus; otherwise disabling one field would take it from another.
  if (UI* ui = UI::current(); ui && ui->events().focused() == this) ui->events().focus(nullptr);
}

void InputField::onPointerDown(const PointerEvent&) {
  if (interactable) focus();
}

void InputField::onDisable() { unfocus(); }

std::optional<int> InputField::intValue() const {
  std::string_view s = text_;
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  // from_chars accepts no leading plus, so it is removed here; +-5 is rejected, as it would
  // otherwise read as -5.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return std::nullopt;
  }
  if (s.empty()) return std::nullopt;
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole string must be a number that fits an int: 12a leaves a character over, and too large
  // a value sets ec.
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace engine
