#pragma once
// The base of every popup: its open and close animation, in real time so it plays
// while the game is paused.
//   Show():  on the first open the panel's open scale is computed from the main
//            camera's aspect (narrower than 9:16 shrinks x and y); the popup and the
//            touch blocker are activated; the backdrop fades from 0 to 0.7 and the
//            panel scales from zero with an out-back ease over timeShow; the
//            blocker hides when the scale ends. Then OnPreShow().
//   Close(): the blocker shows; the backdrop fades to 0 and the panel scales to
//            zero with an out-quart ease over timeHide; the popup deactivates when
//            the scale ends. Then OnPreClose().
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/tween/tween.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace petloom {

class BasePopup : public engine::Component {
 public:
  static constexpr float BACKGROUND_ALPHA = 0.7f;

  float timeShow = 0.5f;
  float timeHide = 0.5f;
  engine::Ref<engine::Image> background;
  engine::Ref<engine::GameObject> popupPanel;
  engine::Ref<engine::GameObject> blockPanel;
  float _referenceAspect = 0.5625f;
  engine::vec3 _popupPanelScale{1.0f};
  engine::vec3 _caculateScale{0.0f};

  void Show();
  void Close();
  virtual void OnPreShow() {}
  virtual void OnPreClose() {}

  // The popup root is the object this component is on.
  bool IsShown() const;
  bool IsAnimating() const { return scaleTween_.isPlaying(); }

  void onDestroy() override;

 private:
  void KillTweens();
  engine::Tween fadeTween_;
  engine::Tween scaleTween_;
};

}  // namespace petloom
