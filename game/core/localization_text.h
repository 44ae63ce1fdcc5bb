#pragma once
// Writes a caption into the text widget on the same object, once, at start-up, in
// the device's language. A later change of language shows when the screen is made
// again.
#include <memory>

#include "engine/scene/component.h"
#include "game/core/localization_data.h"

namespace engine {
class Text;
}

namespace petloom {

class LocalizationText : public engine::Component {
 public:
  std::shared_ptr<const LocalizationData> textData;
  engine::Text* text = nullptr;

  LocalizationText() = default;
  explicit LocalizationText(std::shared_ptr<const LocalizationData> data) : textData(std::move(data)) {}

  void start() override;
};

}  // namespace petloom
