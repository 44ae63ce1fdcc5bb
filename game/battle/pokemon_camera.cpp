/*
 * Switches between virtual cameras by priority and active state, and shakes the attack views
 * through their noise settings. Each camera is held by a reference that is checked before use, so
 * an absent view is skipped. A shake is a tween that fades the noise, followed by a delayed call
 * that ends it at exactly zero.
 */
#include "game/battle/pokemon_camera.h"

#include "engine/camera/virtual_camera.h"
#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "game/core/behaviour_extension.h"
#include "game/audio/vibration_extension.h"
#include "game/core/reduced_motion.h"
#include "game/data/preferences_manager.h"

namespace petloom {

namespace {
constexpr float kShakeSeconds = 0.3f;
}  // namespace

void PokemonCamera::Init(const Parts& parts) {
  for (int i = 0; i < ViewCount; ++i) cameras_[i].reset(parts.cameras[i]);
}

void PokemonCamera::Set(View v) {
  current_ = v;
  // Off first, then the one on, so it is the most recently activated.
  for (int i = 0; i < ViewCount; ++i)
    if (engine::VirtualCamera* c = cameras_[i].get(); c && i != v) {
      c->priority = 0;
      c->gameObject().setActive(false);
    }
  if (engine::VirtualCamera* c = cameras_[v].get()) {
    c->priority = 1;
    c->gameObject().setActive(true);
  }
}

void PokemonCamera::Shake(float frequency) {
  VibrationExtension::VibAttackMonster();
  for (View v : {SkillPlayer, SkillEnemy, SkillSpecial}) {
    engine::VirtualCamera* c = cameras_[v].get();
    if (!c) continue;
    c->noise.frequencyGain = frequency;
    c->noise.amplitudeGain = frequency * ShakeScale();
    // The noise address is the tween's key, so a new shake replaces the fade still running on that
    // camera.
    engine::tw::killTarget(&c->noise);
    engine::tw::to([c] { return c->noise.amplitudeGain; }, [c](float g) { c->noise.amplitudeGain = g; }, 0.0f,
                   kShakeSeconds)
        .target(*c)
        .key(&c->noise);
  }
  // Without this, a second shake 0.2 s after the first would be silenced by the first one's call
  // after only 0.1 s.
  BehaviourExtension::Cancel(settle_);
  settle_ = BehaviourExtension::CallWithDelayTime(*this, kShakeSeconds, [this] {
    for (View v : {SkillPlayer, SkillEnemy, SkillSpecial})
      if (engine::VirtualCamera* c = cameras_[v].get()) c->noise.amplitudeGain = 0.0f;
  });
}

}  // namespace petloom
