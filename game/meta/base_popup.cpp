/*
 * Plays a popup's open and close motion on two tween members, one for the backdrop and one for the
 * panel. Show() and Close() both stop what is running before they start, so either can interrupt
 * the other. The end of the scale tween settles the final state: blocker off after opening, popup
 * object off after closing. Unlinked parts are skipped, and without a panel that final step
 * happens at once.
 */
#include "game/meta/base_popup.h"

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/device/screen.h"
#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"

namespace petloom {

namespace {

float mainAspect() {
  const engine::Camera* cam = engine::Camera::main();
  if (cam && cam->pixelHeight() > 0) return cam->aspect();
  return engine::Screen::aspect();
}

// NaN, infinite and negative durations become 0, so a bad setting does not reach a tween.
float checkedTime(float t) { return std::isfinite(t) && t > 0.0f ? t : 0.0f; }

}  // namespace

bool BasePopup::IsShown() const { return gameObject().activeSelf(); }

void BasePopup::KillTweens() {
  fadeTween_.kill();
  scaleTween_.kill();
}

void BasePopup::onDestroy() { KillTweens(); }

void BasePopup::Show() {
  // A zero vector means "not computed yet", so the scale is kept after the first open even if the
  // aspect changes later. With the reference 0.5625, an aspect of 0.45 gives 0.45 / 0.5625 = 0.8
  // for x and y.
  if (_caculateScale == engine::vec3(0.0f)) {
    const float aspect = mainAspect();
    const float factor = (aspect > _referenceAspect || aspect <= 0.0f) ? 1.0f : aspect / _referenceAspect;
    _caculateScale = engine::vec3(_popupPanelScale.x * factor, _popupPanelScale.y * factor, _popupPanelScale.z);
  }
  KillTweens();
  gameObject().setActive(true);
  if (engine::GameObject* block = blockPanel.get()) block->setActive(true);
  const float time = checkedTime(timeShow);
  if (engine::Image* bg = background.get()) {
    bg->setAlpha(0.0f);
    fadeTween_ = engine::tw::fade(*bg, BACKGROUND_ALPHA, time).unscaled();
  }
  // The completion step holds a handle and looks the blocker up again, since it may be gone by
  // then.
  engine::Ref<engine::GameObject> block(blockPanel);
  if (engine::GameObject* panel = popupPanel.get()) {
    panel->transform().setLocalScale(engine::vec3(0.0f));
    scaleTween_ = engine::tw::scale(*panel, _caculateScale, time)
                      .ease(engine::Ease::OutBack)
                      .unscaled()
                      .onComplete([block] {
                        if (engine::GameObject* b = block.get()) b->setActive(false);
                      });
  } else if (engine::GameObject* b = block.get()) {
    b->setActive(false);
  }
  // Called as the motion starts, not when it ends.
  OnPreShow();
}

void BasePopup::Close() {
  KillTweens();
  if (engine::GameObject* block = blockPanel.get()) block->setActive(true);
  const float time = checkedTime(timeHide);
  if (engine::Image* bg = background.get()) fadeTween_ = engine::tw::fade(*bg, 0.0f, time).unscaled();
  engine::Ref<engine::GameObject> self(&gameObject());
  if (engine::GameObject* panel = popupPanel.get()) {
    scaleTween_ = engine::tw::scale(*panel, engine::vec3(0.0f), time)
                      .ease(engine::Ease::OutQuart)
                      .unscaled()
                      .onComplete([self] {
                        if (engine::GameObject* o = self.get()) o->setActive(false);
                      });
  } else {
    gameObject().setActive(false);
  }
  OnPreClose();
}

}  // namespace petloom
