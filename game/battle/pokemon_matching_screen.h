#pragma once
// The matching screen of a pvp battle (in the main scene): "匹配." with one, two,
// three dots (the word shown in the game's language) for a few seconds as if another player were being found, then the
// battle scene loads in pvp mode and the screen hides. The dots carry over to the
// next visit.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Text;
}

namespace petloom {

class PokemonMatchingScreen : public engine::Component {
 public:
  struct Parts {
    engine::Text& matchingText;
  };
  explicit PokemonMatchingScreen(const Parts& parts) : parts_(parts) {}

  float minDelay = 0.12f, maxDelay = 0.34f;
  std::string mathching = "匹配.";  // the text shown next

  void onEnable() override;
  bool Searching() const { return stepsLeft_ > 0; }

 private:
  void Step();
  Parts parts_;
  int stepsLeft_ = 0;
  std::string shown_;
};

}  // namespace petloom
