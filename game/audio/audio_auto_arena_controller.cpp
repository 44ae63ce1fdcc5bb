/*
 * Plays the sounds and the theme of the auto arena from events that are plain enum values. OnEvent
 * maps each listed value to a PlaySound method; the theme restarts on its own source, and the rest
 * go through PlaySoundOneShot. Wire must supply the sources and clips before there is anything to
 * play.
 */
#include "game/audio/audio_auto_arena_controller.h"

#include "game/audio/sound_play.h"
#include "game/core/event_register.h"

namespace petloom {

void AudioAutoArenaController::Wire(const Parts& p, Clips clips) {
  sourceOneShot.reset(&p.sourceOneShot);
  sourceGameplayTheme.reset(&p.sourceGameplayTheme);
  clips_ = std::move(clips);
  wired_ = true;
  // Applies the volume when wiring comes after enabling; in the other order onEnable does it, once
  // wired_ is set.
  if (isActiveAndEnabled()) ChangeSoundVolumn();
}

void AudioAutoArenaController::ChangeSoundVolumn() {
  sound_play::SetVolume(sourceOneShot.get(), sound_play::Level(1.0f));
  // The theme has its own base level, so its loudness can differ from that of the one-shots while
  // the same sound setting governs both.
  sound_play::SetVolume(sourceGameplayTheme.get(), sound_play::Level(kThemeVolume));
}

void AudioAutoArenaController::OnEvent(AudioAutoArenaEvent e) {
  switch (e) {
    case AudioAutoArenaEvent::PlayTheme: PlaySoundGameplayTheme(); break;
    case AudioAutoArenaEvent::Start: PlaySoundStart(); break;
    case AudioAutoArenaEvent::Win: PlaySoundWin(); break;
    case AudioAutoArenaEvent::Lose: PlaySoundLose(); break;
    case AudioAutoArenaEvent::Cheers: PlaySoundCheers(); break;
    case AudioAutoArenaEvent::Awh: PlaySoundAwh(); break;
    case AudioAutoArenaEvent::Click: PlaySoundButton(); break;
    // Unlock has no clip of its own and shares soundClaimX3.
    case AudioAutoArenaEvent::Unlock: PlaySoundClaimX3(); break;
  }
}

void AudioAutoArenaController::PlaySoundGameplayTheme() { sound_play::Restart(sourceGameplayTheme.get()); }
void AudioAutoArenaController::PlaySoundStart() { PlaySoundOneShot(clips_.soundStart); }
void AudioAutoArenaController::PlaySoundCheers() { PlaySoundOneShot(clips_.soundCheers); }
void AudioAutoArenaController::PlaySoundAwh() { PlaySoundOneShot(clips_.soundAwh); }
void AudioAutoArenaController::PlaySoundWin() { PlaySoundOneShot(clips_.soundWin); }
void AudioAutoArenaController::PlaySoundLose() { PlaySoundOneShot(clips_.soundLose); }
void AudioAutoArenaController::PlaySoundButton() { PlaySoundOneShot(clips_.soundButton); }
void AudioAutoArenaController::PlaySoundClaimX3() { PlaySoundOneShot(clips_.soundClaimX3); }

void AudioAutoArenaController::PlaySoundOneShot(const engine::AudioClipPtr& audioClip) {
  sound_play::OneShot(sourceOneShot.get(), audioClip);
}

void AudioAutoArenaController::start() { ChangeSoundVolumn(); }

void AudioAutoArenaController::onEnable() {
  EventRegister::EventStartListening<AudioAutoArenaEvent>(this);
  AudioRouters::Join(*this);
  if (wired_) ChangeSoundVolumn();
}

// Undoes both registrations of onEnable, so a disabled controller neither plays events nor follows
// volume changes until it is enabled again.
void AudioAutoArenaController::onDisable() {
  EventRegister::EventStopListening<AudioAutoArenaEvent>(this);
  AudioRouters::Leave(*this);
}

}  // namespace petloom
