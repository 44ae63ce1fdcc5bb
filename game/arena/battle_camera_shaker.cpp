/*
 * Turns battle events into noise amplitude on the virtual camera. A one-off shake jumps to its
 * peak and fades to zero through a tween, while a constant shake holds its level until stopped and
 * blocks one-off shakes meanwhile. Wire comes first, then Init finds the noise channel; until then
 * one-off shakes are ignored.
 */
#include "game/arena/battle_camera_shaker.h"

#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "game/core/event_register.h"
#include "game/core/reduced_motion.h"

namespace petloom {

void BattleCameraShaker::Wire(const Parts& p) {
  virtualCamera.reset(&p.virtualCamera);
  // Forgotten so that the next Init takes the channel of the newly wired camera.
  noiseChannel = nullptr;
  miniShakeOffset = p.miniShakeOffset;
  miniShakeTime = p.miniShakeTime;
  heavyShakeOffset = p.heavyShakeOffset;
  heavyShakeTime = p.heavyShakeTime;
  constantShakeOffset = p.constantShakeOffset;
}

void BattleCameraShaker::Init() {
  if (!noiseChannel)
    if (engine::VirtualCamera* cam = virtualCamera.get()) noiseChannel = &cam->noise;
  _shakeTweener.kill();
}

void BattleCameraShaker::onEnable() { EventRegister::EventStartListening<BattleCameraEvent>(this); }
void BattleCameraShaker::onDisable() { EventRegister::EventStopListening<BattleCameraEvent>(this); }

void BattleCameraShaker::OnEvent(BattleCameraEvent e) {
  switch (e) {
    case BattleCameraEvent::MiniShake: DoMiniShake(); break;
    // HeaveSake plays the heavy fading shake; HeavyShake ends the constant shake that StartShake
    // began.
    case BattleCameraEvent::HeaveSake: DoHeavyShake(); break;
    case BattleCameraEvent::StartShake: StartConstantShake(); break;
    case BattleCameraEvent::HeavyShake: StopConstantShake(); break;
  }
}

float BattleCameraShaker::Amplitude() const { return noiseChannel ? noiseChannel->amplitudeGain : 0.0f; }

void BattleCameraShaker::SetAmplitude(float a) {
  if (noiseChannel) noiseChannel->amplitudeGain = a;
}

void BattleCameraShaker::DoMiniShake() { Shake(miniShakeOffset, miniShakeTime); }
void BattleCameraShaker::DoHeavyShake() { Shake(heavyShakeOffset, heavyShakeTime); }

void BattleCameraShaker::Shake(float offset, float time) {
  if (_isShakeConstant || !noiseChannel) return;
  // Shakes replace one another and do not add up: offset 2 at scale 0.5 starts at 1, whatever the
  // earlier fade had left.
  SetAmplitude(offset * ShakeScale());
  _shakeTweener.kill();
  // The camera belongs to this scene: the fade dies with it.
  engine::Ref<engine::VirtualCamera> cam = virtualCamera;
  _shakeTweener = engine::tw::to([cam] { return cam ? cam->noise.amplitudeGain : 0.0f; },
                                 [cam](float g) {
                                   if (auto* c = cam.get()) c->noise.amplitudeGain = g;
                                 },
                                 0.0f, time)
                      .target(*this)
                      .autoKill(false);
}

void BattleCameraShaker::StartConstantShake() {
  _isShakeConstant = true;
  // A fade left running would keep pulling the held amplitude down to zero.
  _shakeTweener.kill();
  SetAmplitude(constantShakeOffset * ShakeScale());
}

void BattleCameraShaker::StopConstantShake() {
  _isShakeConstant = false;
  _shakeTweener.kill();
  SetAmplitude(0.0f);
}

}  // namespace petloom
