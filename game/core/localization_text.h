#pragma once
// Writes a caption into the text widget on the same object at start-up, in the
// language the game shows; Apply() writes it again after the player picks another
// language (see game/core/player_language.h).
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
  // Writes the caption in the current language (finds the widget if start has not run).
  void Apply();
};

}  // namespace petloom
