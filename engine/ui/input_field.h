#pragma once
// A text entry: the string, an optional label that shows it, and integer parsing.
//
// Pressing the field (it needs a raycast target, usually an Image, on its object)
// focuses it; pressing anywhere else, or submitting with Enter, unfocuses it. While
// focused it receives the typed text the interface service hands it each frame, and
// the platform's text input is asked for (an on-screen keyboard on phones), and a
// caret blinks after the last character (unscaled time, so it blinks in a paused game).
//
// The label shows the text as typed: a typed '<' is made inert, so "<color=red>"
// typed into a field shows those characters instead of colouring the label.
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/signal.h"
#include "engine/ui/text.h"

namespace engine {

class InputField : public Component, public PointerHandler {
 public:
  // What typing may add: anything printable, digits with an optional leading minus,
  // or ASCII letters and digits. setText() is not filtered.
  enum class ContentType { Standard, Integer, Alphanumeric };

  static constexpr float kCaretBlinkSeconds = 0.5f;  // on for this long, then off as long

  Ref<Text> display;
  Ref<Text> placeholder;  // enabled only while the text is empty (a hint such as "Type a name")
  std::size_t characterLimit = 0;  // characters (code points); 0 = no limit
  ContentType contentType = ContentType::Standard;
  bool interactable = true;  // false: presses do not focus it
  Signal<std::string_view> onValueChanged;
  Signal<std::string_view> onSubmit;  // Enter while focused

  const std::string& text() const { return text_; }
  void setText(std::string_view s);
  // The whole text (surrounding spaces allowed) as a base-10 int; none when it is
  // empty, not a number or out of range.
  std::optional<int> intValue() const;
  int intValueOr(int fallback) const { return intValue().value_or(fallback); }

  // Typing, as the focused field gets it (also usable directly).
  void insert(std::string_view utf8);  // adds what the content type and the limit let through
  void erase();                        // removes the last character
  void submit();                       // reports onSubmit and unfocuses

  // Focused and in the shown half of the blink. The blink restarts on focus and on
  // every edit, so the caret stays put while typing.
  bool caretVisible() const;

  // What the label shows for a text: the same characters, with an empty closing tag
  // after each '<' so no tag can start there (with no colour open it changes nothing).
  static void displayTextOf(std::string_view text, std::string& out);

  bool focused() const;
  void focus();
  void unfocus();

  void onPointerDown(const PointerEvent&) override;
  void onDisable() override;
  void update() override;

 private:
  bool accepts(char32_t cp) const;
  void changed();         // label, placeholder, blink restart and onValueChanged
  void refreshDisplay();  // label and placeholder from text_
  std::string text_;
  double blinkStart_ = 0.0;
  bool wasFocused_ = false;
};

}  // namespace engine
