/*
 * Routes the main game's sound requests, which arrive as events or as interface button clicks, to
 * the sources and clips handed over by Wire. Effects with a source of their own play or restart
 * it, while the rest send a clip through the shared sourceOneShot, so they can overlap. Volume is
 * set on the sources, not per request: ChangeSoundVolumn reads the stored setting, and
 * finishMusic_ tells it which level the music needs. Enabling and disabling pair up the event,
 * volume and click registrations.
 */
#include "game/audio/audio_main_controller.h"

#include <string_view>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "game/audio/sound_play.h"
#include "game/core/event_register.h"

namespace petloom {

using sound_play::Level;
using sound_play::OneShot;
using sound_play::Restart;

void AudioMainController::Wire(const Parts& p, Clips clips) {
  sourceEatFruit.reset(&p.sourceEatFruit);
  soundFeedFruit.reset(&p.soundFeedFruit);
  sourceEatCoin.reset(&p.sourceEatCoin);
  sourceHit.reset(&p.sourceHit);
  sourceItem.reset(&p.sourceItem);
  music.reset(&p.music);
  sourceOneShot.reset(&p.sourceOneShot);
  sourceRun.reset(&p.sourceRun);
  sourceEarthQuake.reset(&p.sourceEarthQuake);
  clips_ = std::move(clips);
  wired_ = true;
  // onEnable skips the volume while nothing is wired, so a router that was enabled before this
  // call gets it here.
  if (isActiveAndEnabled()) ChangeSoundVolumn();
}

void AudioMainController::ChangeSoundVolumn() {
  const float on = Level(1.0f);
  for (auto* s : {sourceRun.get(), sourceEarthQuake.get(), sourceOneShot.get(), sourceEatFruit.get(),
                  soundFeedFruit.get(), sourceEatCoin.get(), sourceHit.get(), sourceItem.get()})
    sound_play::SetVolume(s, on);
  // With sound on, the music gets 1 before the finish and 0.4 after it; with sound off it gets 0
  // either way.
  sound_play::SetVolume(music.get(), finishMusic_ ? Level(kFinishMusicVolume) : on);
}

void AudioMainController::OnEvent(AudioMainEvent e) {
  switch (e.audioEventType) {
    case AudioMainEventType::Run: break;
    case AudioMainEventType::EatFruit: PlaySoundEatFruit(); break;
    case AudioMainEventType::EatCoin: PlaySoundEatCoin(); break;
    case AudioMainEventType::EatItem: PlaySoundItem(); break;
    case AudioMainEventType::BoostedRunSmoke: PlaySoundBoostedSmoke(); break;
    case AudioMainEventType::BoostedRunFire: PlaySoundBoostedFire(); break;
    case AudioMainEventType::StartFly: PlaySoundFly(); break;
    case AudioMainEventType::GroundLand: PlaySoundLandGround(); break;
    case AudioMainEventType::Hit: PlaySoundHit(); break;
    case AudioMainEventType::Finish: PlaySoundFinish(); break;
    case AudioMainEventType::FeedFruit: PlaySoundFeedFruit(); break;
    case AudioMainEventType::DragonRevolution: PlaySoundEvolve(); break;
    case AudioMainEventType::UnlockDragon: PlaySoundUnlock(); break;
    case AudioMainEventType::EarthQuake: PlaySoundEarthQuake(e.isPlay); break;
  }
}

void AudioMainController::PlaySoundEatFruit() { Restart(sourceEatFruit.get()); }
void AudioMainController::PlaySoundEatCoin() { Restart(sourceEatCoin.get()); }
void AudioMainController::PlaySoundItem() { Restart(sourceItem.get()); }
void AudioMainController::PlaySoundHit() { Restart(sourceHit.get()); }
void AudioMainController::PlaySoundFeedFruit() { Restart(soundFeedFruit.get()); }
void AudioMainController::PlaySoundFly() { PlaySoundOneShot(clips_.soundFly); }
void AudioMainController::PlaySoundLandGround() { PlaySoundOneShot(clips_.soundLandGround); }
void AudioMainController::PlaySoundEvolve() { PlaySoundOneShot(clips_.soundEvolve); }
void AudioMainController::PlaySoundButton() { PlaySoundOneShot(clips_.soundButton); }
void AudioMainController::PlaySoundClaimX3() { PlaySoundOneShot(clips_.soundClaimX3); }
void AudioMainController::PlaySoundBoostedSmoke() { PlaySoundOneShot(clips_.soundBoostedSmoke); }
void AudioMainController::PlaySoundBoostedFire() { PlaySoundOneShot(clips_.soundBoostedFire); }

void AudioMainController::PlaySoundFinish() {
  PlaySoundOneShot(clips_.soundFinish);
  engine::AudioSource* m = music.get();
  if (!m) return;
  finishMusic_ = true;
  m->setVolume(Level(kFinishMusicVolume));
  m->setLoop(true);
  m->setClip(clips_.musicBg);
  // Play is called even with sound off: the loop then runs at volume 0, and a later
  // ChangeSoundVolumn can make it audible.
  m->play();
}

// Both clips are sent in the same call, so they sound over each other; the music is left as it is.
void AudioMainController::PlaySoundUnlock() {
  PlaySoundOneShot(clips_.soundUnlock);
  PlaySoundOneShot(clips_.soundFinish);
}

void AudioMainController::PlaySoundEarthQuake(bool isPlay) {
  if (isPlay) {
    if (engine::AudioSource* s = sourceEarthQuake.get()) s->play();
  } else {
    sound_play::StopIfPlaying(sourceEarthQuake.get());
  }
}

void AudioMainController::PlaySoundOneShot(const engine::AudioClipPtr& audioClip) {
  OneShot(sourceOneShot.get(), audioClip);
}

// The match is case-sensitive and finds the text anywhere in the name: "ButtonClaimX3" gives the
// claim sound, "claim" the button sound.
void AudioMainController::OnButtonClick(engine::Button& button) {
  if (std::string_view(button.gameObject().name()).find("Claim") != std::string_view::npos)
    PlaySoundClaimX3();
  else
    PlaySoundButton();
}

void AudioMainController::start() {
  // The volume is set before play, so the music does not start at a level the setting rules out.
  // The source may already be playing through its play-on-enable flag, hence the check below.
  ChangeSoundVolumn();
  // The background music of the run, until the finish changes it.
  if (engine::AudioSource* m = music.get(); m && !m->isPlaying()) m->play();
}

void AudioMainController::onEnable() {
  EventRegister::EventStartListening<AudioMainEvent>(this);
  AudioRouters::Join(*this);
  // A clickListener_ of 0 means not subscribed, which keeps a repeated enable from adding a second
  // listener. The lambda holds this, so onDisable must remove it before the router goes away.
  if (clickListener_ == 0) clickListener_ = engine::Button::anyClick().add([this](engine::Button& b) { OnButtonClick(b); });
  if (wired_) ChangeSoundVolumn();
}

void AudioMainController::onDisable() {
  EventRegister::EventStopListening<AudioMainEvent>(this);
  AudioRouters::Leave(*this);
  engine::Button::anyClick().remove(clickListener_);
  clickListener_ = 0;
}

}  // namespace petloom
