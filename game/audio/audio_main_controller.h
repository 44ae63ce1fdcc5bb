#pragma once
// The sound router of the runner and the land. It listens to AudioMainEvent while
// enabled and plays each request on its own sources: the eating, coin, hit, item and
// feeding sounds restart their source (many pickups in a row are heard once from the
// start, not stacked); the jump, landing, finish, evolve, unlock and boost sounds are
// one-shots over sourceOneShot; the earthquake is a loop started and stopped by its
// request; from the finish on, `music` loops musicBg at 0.4.
//
// The stored sound setting is a volume of 1 or 0 on every source, applied when the
// router starts, when it is enabled again and whenever ChangeSoundVolumn() runs (the
// settings' toggle reaches it through AudioRouters). Once the finish music plays, a
// re-apply keeps it at 0.4, not 1. Every button click of the interface plays the
// button sound, and a claim button (its object's name holds "Claim") the claim sound,
// while this router is live.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/audio/audio_routers.h"
#include "game/core/event_listener.h"
#include "game/core/game_events.h"

namespace engine {
class Button;
}

namespace petloom {

class AudioMainController : public engine::Component,
                            public EventListener<AudioMainEvent>,
                            public SoundVolumeRouter {
 public:
  static constexpr float kFinishMusicVolume = 0.4f;

  struct Parts {
    engine::AudioSource& sourceEatFruit;
    engine::AudioSource& soundFeedFruit;  // a source despite its name: the feeding sound
    engine::AudioSource& sourceEatCoin;
    engine::AudioSource& sourceHit;
    engine::AudioSource& sourceItem;
    engine::AudioSource& music;
    engine::AudioSource& sourceOneShot;
    engine::AudioSource& sourceRun;  // takes the volume setting; nothing plays it
    engine::AudioSource& sourceEarthQuake;
  };
  struct Clips {
    engine::AudioClipPtr soundFly, soundLandGround, soundFinish, soundEvolve, soundButton, soundClaimX3,
        soundUnlock, soundBoostedSmoke, soundBoostedFire, musicBg;
  };
  void Wire(const Parts& parts, Clips clips);

  void ChangeSoundVolumn() override;
  void OnEvent(AudioMainEvent record) override;

  void PlaySoundEatFruit();
  void PlaySoundEatCoin();
  void PlaySoundItem();
  void PlaySoundHit();
  void PlaySoundFeedFruit();
  void PlaySoundFly();
  void PlaySoundLandGround();
  void PlaySoundFinish();  // the finish sound, then the finish music
  void PlaySoundEvolve();
  void PlaySoundUnlock();  // the unlock sound, then the finish sound
  void PlaySoundButton();
  void PlaySoundClaimX3();
  void PlaySoundBoostedSmoke();
  void PlaySoundBoostedFire();
  void PlaySoundEarthQuake(bool isPlay);
  void PlaySoundOneShot(const engine::AudioClipPtr& audioClip);

  bool FinishMusicOn() const { return finishMusic_; }

  void start() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void OnButtonClick(engine::Button& button);

  engine::Ref<engine::AudioSource> sourceEatFruit, soundFeedFruit, sourceEatCoin, sourceHit, sourceItem, music,
      sourceOneShot, sourceRun, sourceEarthQuake;
  Clips clips_;
  bool wired_ = false;
  bool finishMusic_ = false;
  int clickListener_ = 0;
};

}  // namespace petloom
