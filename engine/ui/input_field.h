#pragma once
// A text entry: the string, an optional label that shows it, and integer parsing.
//
// Pressing the field (it needs a raycast target, usually an Image, on its object)
// focuses it; pressing anywhere else, or submitting with Enter, unfocuses it. While
// focused it receives the typed text the interface service hands it each frame, and
// the platform's text input is asked for (an on-screen keyboard on phones).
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

  Ref<Text> display;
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

  bool focused() const;
  void focus();
  void unfocus();

  void onPointerDown(const PointerEvent&) override;
  void onDisable() override;

 private:
  bool accepts(char32_t cp) const;
  std::string text_;
};

}  // namespace engine
