#pragma once
// Shakes the arena's fight camera through its noise gain. A hit (MiniShake) sets the
// gain to miniShakeOffset and fades it to 0 over miniShakeTime; a death (HeaveSake)
// does the same with the heavy pair. A new shake restarts from its own amplitude and
// cuts the fade of the one before. StartShake holds the gain at constantShakeOffset
// until HeavyShake ends it (gain 0); while it holds, hits and deaths change nothing.
// With reduced motion every amplitude is scaled down (ShakeScale), read at each shake.
// Listens to BattleCameraEvent while enabled.
#include "engine/camera/virtual_camera.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/tween/tween.h"
#include "game/core/event_listener.h"
#include "game/core/game_events.h"

namespace petloom {

class BattleCameraShaker : public engine::Component, public EventListener<BattleCameraEvent> {
 public:
  struct Parts {
    engine::VirtualCamera& virtualCamera;
    float miniShakeOffset = 1.0f;
    float miniShakeTime = 0.2f;
    float heavyShakeOffset = 2.5f;
    float heavyShakeTime = 0.45f;
    float constantShakeOffset = 0.8f;
  };
  void Wire(const Parts& parts);

  void Init();
  void DoMiniShake();
  void DoHeavyShake();
  void StartConstantShake();
  void StopConstantShake();
  void OnEvent(BattleCameraEvent e) override;

  // The noise gain now (0 with no camera).
  float Amplitude() const;
  bool IsShakeConstant() const { return _isShakeConstant; }

  void start() override { Init(); }
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override { _shakeTweener.kill(); }

 private:
  void Shake(float offset, float time);
  void SetAmplitude(float a);

  engine::Ref<engine::VirtualCamera> virtualCamera;
  engine::CameraNoise* noiseChannel = nullptr;  // the camera's noise; found at Init when unset
  float miniShakeOffset = 1.0f, miniShakeTime = 0.2f;
  float heavyShakeOffset = 2.5f, heavyShakeTime = 0.45f;
  float constantShakeOffset = 0.8f;
  engine::Tween _shakeTweener;
  bool _isShakeConstant = false;
};

}  // namespace petloom
