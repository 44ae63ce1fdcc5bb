#pragma once
// A text entry: the string, an optional label that shows it, and integer parsing.
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/signal.h"
#include "engine/ui/text.h"

namespace engine {

class InputField : public Component {
 public:
  Ref<Text> display;
  std::size_t characterLimit = 0;  // bytes; 0 = no limit
  Signal<std::string_view> onValueChanged;

  const std::string& text() const { return text_; }
  void setText(std::string_view s);
  // The whole text (surrounding spaces allowed) as a base-10 int; none when it is
  // empty, not a number or out of range.
  std::optional<int> intValue() const;
  int intValueOr(int fallback) const { return intValue().value_or(fallback); }

 private:
  std::string text_;
};

}  // namespace engine
