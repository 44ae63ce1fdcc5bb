#pragma once
// The sound router of the auto arena. It listens to AudioAutoArenaEvent while enabled:
// PlayTheme starts the arena theme again from its beginning (a loop); Start, Win,
// Lose, Cheers, Awh, Click (the button sound) and Unlock (the claim sound) are
// one-shots on sourceOneShot. The stored sound setting is a volume of 1 or 0 on
// sourceOneShot and 0.5 or 0 on the theme, applied at its start, when enabled again
// and by ChangeSoundVolumn() (reached through AudioRouters).
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/audio/audio_routers.h"
#include "game/core/event_listener.h"
#include "game/core/game_events.h"

namespace petloom {

class AudioAutoArenaController : public engine::Component,
                                 public EventListener<AudioAutoArenaEvent>,
                                 public SoundVolumeRouter {
 public:
  static constexpr float kThemeVolume = 0.5f;

  struct Parts {
    engine::AudioSource& sourceOneShot;
    engine::AudioSource& sourceGameplayTheme;
  };
  struct Clips {
    engine::AudioClipPtr soundStart, soundCheers, soundAwh, soundWin, soundLose, soundButton, soundClaimX3;
  };
  void Wire(const Parts& parts, Clips clips);

  void ChangeSoundVolumn() override;
  void OnEvent(AudioAutoArenaEvent record) override;

  void PlaySoundGameplayTheme();
  void PlaySoundStart();
  void PlaySoundCheers();
  void PlaySoundAwh();
  void PlaySoundWin();
  void PlaySoundLose();
  void PlaySoundButton();
  void PlaySoundClaimX3();
  void PlaySoundOneShot(const engine::AudioClipPtr& audioClip);

  void start() override;
  void onEnable() override;
  void onDisable() override;

 private:
  engine::Ref<engine::AudioSource> sourceOneShot, sourceGameplayTheme;
  Clips clips_;
  bool wired_ = false;
};

}  // namespace petloom
