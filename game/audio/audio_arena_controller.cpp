/*
 * Turns arena sound events into playback on two sources. OnEvent picks a PlaySound method; the
 * one-shot methods pass their clip to PlaySoundOneShot, while the charging loop has a source of
 * its own, so it can be stopped without touching the other sounds. Wire supplies the sources and
 * clips, and onEnable and onDisable join and leave both the event bus and the volume routers.
 */
#include "game/audio/audio_arena_controller.h"

#include "game/audio/sound_play.h"
#include "game/core/event_register.h"

namespace petloom {

void AudioArenaController::Wire(const Parts& p, Clips clips) {
  sourceOneShot.reset(&p.sourceOneShot);
  sourceCharge.reset(&p.sourceCharge);
  clips_ = std::move(clips);
  wired_ = true;
  // Wire and onEnable can come in either order: this line covers wiring an enabled component, and
  // the wired_ test in onEnable covers enabling a wired one.
  if (isActiveAndEnabled()) ChangeSoundVolumn();
}

void AudioArenaController::ChangeSoundVolumn() {
  // One level serves both sources, so the sound setting mutes the loop along with the one-shots.
  const float on = sound_play::Level(1.0f);
  sound_play::SetVolume(sourceOneShot.get(), on);
  sound_play::SetVolume(sourceCharge.get(), on);
}

void AudioArenaController::OnEvent(AudioArenaEvent e) {
  // There is no default case, so a value not listed plays nothing. isPlay is read for Charging
  // only.
  switch (e.audioEventType) {
    case AudioArenaEventType::Summon: PlaySoundSummon(); break;
    case AudioArenaEventType::FireFireball: PlaySoundFireFireball(); break;
    case AudioArenaEventType::FireFrostball: PlaySoundFireFrostball(); break;
    case AudioArenaEventType::FireLightning: PlaySoundFireLightning(); break;
    case AudioArenaEventType::FireWater: PlaySoundFireWater(); break;
    case AudioArenaEventType::FireShadow: PlaySoundFireShadow(); break;
    case AudioArenaEventType::ExplosionFireball: PlaySoundExplosionFire(); break;
    case AudioArenaEventType::ExplosionFrostball: PlaySoundExplosionFrost(); break;
    case AudioArenaEventType::ExplosionLightning: PlaySoundExplosionLightning(); break;
    case AudioArenaEventType::ExplosionWater: PlaySoundExplosionWater(); break;
    case AudioArenaEventType::ExplosionShadow: PlaySoundExplosionShadow(); break;
    case AudioArenaEventType::Charging: PlaySoundCharge(e.isPlay); break;
    case AudioArenaEventType::Win: PlaySoundWin(); break;
    case AudioArenaEventType::Lose: PlaySoundLose(); break;
    case AudioArenaEventType::Cheers: PlaySoundCheers(); break;
    case AudioArenaEventType::Awh: PlaySoundAwh(); break;
  }
}

void AudioArenaController::PlaySoundSummon() { PlaySoundOneShot(clips_.soundSummon); }
void AudioArenaController::PlaySoundFireFireball() { PlaySoundOneShot(clips_.soundFireFireball); }
void AudioArenaController::PlaySoundFireFrostball() { PlaySoundOneShot(clips_.soundFireFrostball); }
void AudioArenaController::PlaySoundFireWater() { PlaySoundOneShot(clips_.soundFireWater); }
void AudioArenaController::PlaySoundFireLightning() { PlaySoundOneShot(clips_.soundFireLightning); }
void AudioArenaController::PlaySoundFireShadow() { PlaySoundOneShot(clips_.soundFireShadow); }
void AudioArenaController::PlaySoundExplosionFire() { PlaySoundOneShot(clips_.soundExplosionFire); }
void AudioArenaController::PlaySoundExplosionFrost() { PlaySoundOneShot(clips_.soundExplosionFrost); }
void AudioArenaController::PlaySoundExplosionWater() { PlaySoundOneShot(clips_.soundExplosionWater); }
void AudioArenaController::PlaySoundExplosionLightning() { PlaySoundOneShot(clips_.soundExplosionLightning); }
void AudioArenaController::PlaySoundExplosionShadow() { PlaySoundOneShot(clips_.soundExplosionShadow); }
void AudioArenaController::PlaySoundCheers() { PlaySoundOneShot(clips_.soundCheers); }
void AudioArenaController::PlaySoundAwh() { PlaySoundOneShot(clips_.soundAwh); }
void AudioArenaController::PlaySoundWin() { PlaySoundOneShot(clips_.soundWin); }
void AudioArenaController::PlaySoundLose() { PlaySoundOneShot(clips_.soundLose); }
// OnEvent has no case for this sound or for soundClaimX3, so these two play only by direct call.
void AudioArenaController::PlaySoundButton() { PlaySoundOneShot(clips_.soundButton); }
void AudioArenaController::PlaySoundClaimX3() { PlaySoundOneShot(clips_.soundClaimX3); }

void AudioArenaController::PlaySoundCharge(bool isPlay) {
  // The stop comes first whatever isPlay says: a repeated true then begins the loop from a stopped
  // source, and false needs nothing more.
  sound_play::StopIfPlaying(sourceCharge.get());
  if (!isPlay) return;
  if (engine::AudioSource* s = sourceCharge.get()) s->play();
}

void AudioArenaController::PlaySoundOneShot(const engine::AudioClipPtr& audioClip) {
  sound_play::OneShot(sourceOneShot.get(), audioClip);
}

void AudioArenaController::start() { ChangeSoundVolumn(); }

void AudioArenaController::onEnable() {
  EventRegister::EventStartListening<AudioArenaEvent>(this);
  AudioRouters::Join(*this);
  if (wired_) ChangeSoundVolumn();
}

// While disabled, this object is out of the routers' reach, so a setting changed meanwhile is
// picked up by ChangeSoundVolumn in the next onEnable.
void AudioArenaController::onDisable() {
  EventRegister::EventStopListening<AudioArenaEvent>(this);
  AudioRouters::Leave(*this);
}

}  // namespace petloom
