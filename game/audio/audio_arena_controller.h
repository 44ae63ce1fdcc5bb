#pragma once
// The sound router of the arena effects. It listens to AudioArenaEvent while enabled:
// each value is one one-shot on sourceOneShot (a summon, a shot and the explosion of
// each element, cheers, "awh", a win, a loss), except Charging, which starts its loop
// again (isPlay true) or stops it (false). The stored sound setting is a volume of 1
// or 0 on both sources, applied at its start, when enabled again and by
// ChangeSoundVolumn() (reached through AudioRouters).
//
// Nothing raises AudioArenaEvent yet; the trainer battle keeps its own sounds.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/audio/audio_routers.h"
#include "game/core/event_listener.h"
#include "game/core/game_events.h"

namespace petloom {

class AudioArenaController : public engine::Component,
                             public EventListener<AudioArenaEvent>,
                             public SoundVolumeRouter {
 public:
  struct Parts {
    engine::AudioSource& sourceOneShot;
    engine::AudioSource& sourceCharge;  // the charging loop
  };
  struct Clips {
    engine::AudioClipPtr soundSummon, soundFireFireball, soundFireFrostball, soundFireWater, soundFireLightning,
        soundFireShadow, soundExplosionFire, soundExplosionFrost, soundExplosionWater, soundExplosionLightning,
        soundExplosionShadow, soundCheers, soundAwh, soundWin, soundLose, soundButton, soundClaimX3;
  };
  void Wire(const Parts& parts, Clips clips);

  void ChangeSoundVolumn() override;
  void OnEvent(AudioArenaEvent record) override;

  void PlaySoundSummon();
  void PlaySoundFireFireball();
  void PlaySoundFireFrostball();
  void PlaySoundFireWater();
  void PlaySoundFireLightning();
  void PlaySoundFireShadow();
  void PlaySoundExplosionFire();
  void PlaySoundExplosionFrost();
  void PlaySoundExplosionWater();
  void PlaySoundExplosionLightning();
  void PlaySoundExplosionShadow();
  void PlaySoundCheers();
  void PlaySoundAwh();
  void PlaySoundWin();
  void PlaySoundLose();
  void PlaySoundButton();
  void PlaySoundClaimX3();
  void PlaySoundCharge(bool isPlay);
  void PlaySoundOneShot(const engine::AudioClipPtr& audioClip);

  void start() override;
  void onEnable() override;
  void onDisable() override;

 private:
  engine::Ref<engine::AudioSource> sourceOneShot, sourceCharge;
  Clips clips_;
  bool wired_ = false;
};

}  // namespace petloom
