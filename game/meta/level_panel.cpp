/*
 * Writes the level label and shows progress along the nodes, with finished steps set at once and
 * the current one animated. Init stops whatever an earlier call left running, sets the starting
 * state, and then runs UpdateProgress directly or after a delay; _currentLevelProgress tells it
 * which node to fill.
 */
#include "game/meta/level_panel.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/device/language.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/behaviour_extension.h"
#include "game/core/localization_data.h"
#include "game/data/preferences_manager.h"

namespace petloom {

LevelPanel::LevelPanel(const Parts& parts, const MainHudSettings& s)
    : delayProgressUpdateTime(s.delayProgressUpdateTime),
      updateProgressDuration(s.updateProgressDuration),
      levelText_(&parts.levelText),
      progressBar_(&parts.progressBar),
      levelProgress_(parts.levelProgress) {}

bool LevelPanel::ProgressPending() const { return BehaviourExtension::IsPending(_coProgress); }

void LevelPanel::Init() {
  BehaviourExtension::Cancel(_coProgress);
  fillTween_.kill();
  // A negative level would give a negative remainder below, and with it a bad node index.
  const int level = std::max(0, PreferencesManager::Level());
  const int n = NodeCount();
  if (engine::Text* t = levelText_.get()) {
    static const auto caption = LocalizationData::Load("level");
    t->setText(fmt::format("{} {}", caption->ForLanguage(engine::currentLanguage()), level + 1));
  }
  // One node would make the divisor n - 1 zero, and none would make the modulo invalid. The label
  // is already set by now.
  if (n < 2) return;  // nothing to show progress on
  // Level 7 with 5 nodes gives a = 2: the nodes read 6 to 10, the bar starts at 1/4 and moves to
  // 2/4.
  const int a = level % n;
  _currentLevelProgress = a;
  _currentProgress = static_cast<float>(a) / static_cast<float>(n - 1);
  engine::ProgressBar* bar = progressBar_.get();
  if (bar) {
    // Animation is off while the starting value is set and comes back on only for the move to the
    // target.
    bar->animated = false;
    bar->setValueImmediate(std::max(0.0f, static_cast<float>(a - 1) / static_cast<float>(n - 1)));
  }
  for (int i = 0; i < n; ++i) {
    const LevelProgress& node = levelProgress_[static_cast<std::size_t>(i)];
    if (node.levelText) node.levelText->setText(fmt::format("{0}", level - a + i + 1));
    if (node.levelFilter) node.levelFilter->setFillAmount(i < a ? 1.0f : 0.0f);
  }
  if (a == 0) {
    UpdateProgress();
    return;
  }
  if (bar) {
    bar->animated = true;
    bar->setValue(_currentProgress);
  }
  _coProgress = BehaviourExtension::CallWithDelayTime(*this, delayProgressUpdateTime, [this] { UpdateProgress(); });
}

void LevelPanel::UpdateProgress() {
  const int a = _currentLevelProgress;
  if (a < 0 || a >= NodeCount()) return;
  engine::Image* fill = levelProgress_[static_cast<std::size_t>(a)].levelFilter;
  if (!fill) return;
  fill->setFillAmount(0.0f);
  fillTween_ = engine::tw::fill(*fill, 1.0f, updateProgressDuration);
}

void LevelPanel::onDestroy() {
  // The delayed call captures this, so it must not run after the component is gone.
  BehaviourExtension::Cancel(_coProgress);
  fillTween_.kill();
}

}  // namespace petloom
