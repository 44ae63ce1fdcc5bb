#pragma once
// The level strip of the main HUD: the label ("关卡 " and the level number, in the
// player's language) and N nodes for the levels around the current one, with a bar
// between the first and the last node.
//
// Init(), with L the stored level (0-based) and a = L mod N, the current node:
//   label = the caption "level" followed by a space and L + 1;
//   node i reads L - a + i + 1; nodes before a are filled, the rest empty;
//   the bar is set at once to (a - 1) / (N - 1) (0 for the first node) and then, for
//   a > 0, animates to a / (N - 1) while node a fills from 0 to 1 over
//   updateProgressDuration, after delayProgressUpdateTime of scaled time; for a = 0
//   node 0 fills at once, without the delay.
// Fewer than 2 nodes cannot happen here: the settings give at least 2.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/time/scheduler.h"
#include "engine/tween/tween.h"
#include "game/meta/main_hud_settings.h"

namespace engine {
class GameObject;
class Image;
class ProgressBar;
class Text;
}  // namespace engine

namespace petloom {

class LocalizationData;

// One node of the level strip.
struct LevelProgress {
  engine::GameObject* levelHolder = nullptr;
  engine::Image* levelFilter = nullptr;  // fill 0..1 shows completion
  engine::Text* levelText = nullptr;
};

class LevelPanel : public engine::Component {
 public:
  struct Parts {
    engine::Text& levelText;
    engine::ProgressBar& progressBar;
    std::vector<LevelProgress> levelProgress;
  };

  LevelPanel(const Parts& parts, const MainHudSettings& settings);

  float delayProgressUpdateTime = 0.6f;
  float updateProgressDuration = 0.5f;

  void Init();

  int CurrentLevelProgress() const { return _currentLevelProgress; }
  float CurrentProgress() const { return _currentProgress; }
  int NodeCount() const { return static_cast<int>(levelProgress_.size()); }
  bool ProgressPending() const;

  void onDestroy() override;

 private:
  void UpdateProgress();

  engine::Ref<engine::Text> levelText_;
  engine::Ref<engine::ProgressBar> progressBar_;
  std::vector<LevelProgress> levelProgress_;
  engine::CallHandle _coProgress;
  engine::Tween fillTween_;
  float _currentProgress = 0.0f;
  int _currentLevelProgress = 0;
};

}  // namespace petloom
