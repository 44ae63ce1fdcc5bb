#pragma once
// Two small read-outs of the interface. InfoPanel: a fighter's health and attack, each
// number followed by " <sprite=0>" (the text's inline icon); Show switches the panel's
// first child. PlayerBoostedDisplay: a boost bar (current of threshold) and a fruit
// count; Init empties it.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class ProgressBar;
class Text;
}  // namespace engine

namespace petloom {

class InfoPanel : public engine::Component {
 public:
  struct Parts {
    engine::Text* healthText = nullptr;
    engine::Text* atkText = nullptr;
  };
  void Connect(const Parts& parts);
  void Init(int _health, int _atk);
  void Show(bool _on);

 private:
  engine::Ref<engine::Text> healthText_, atkText_;
};

class PlayerBoostedDisplay : public engine::Component {
 public:
  struct Parts {
    engine::Text* fruitNumber = nullptr;
    engine::ProgressBar* boosterBar = nullptr;
  };
  void Connect(const Parts& parts);
  void Init() { UpdateBoosterBar(0, 1, 0); }
  // A threshold of 0 or less reads as an empty bar.
  void UpdateBoosterBar(float currentBoost, float threshHoldBoost, int fruitNumber);

 private:
  engine::Ref<engine::Text> fruitNumber_;
  engine::Ref<engine::ProgressBar> boosterBar_;
};

}  // namespace petloom
