/*
 * Assembles the three sound routers and checks the recipes behind their clips. One table, kClips,
 * links a router field to a recipe name, and both jobs read it: the builders look clips up by
 * field through clipOf, while CheckSoundContent walks the table and reads the recipe files
 * themselves. A builder creates a game object, adds the audio sources, gathers the clips, then
 * adds the router and wires it, in that order. Without a sound service the routers are still
 * built, with null clips.
 */
#include "game/audio/audio_scene_setup.h"

#include <array>
#include <cstdlib>
#include <fmt/format.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_recipe.h"
#include "engine/audio/synth.h"
#include "engine/scene/game_object.h"
#include "engine/storage/files.h"
#include "game/audio/audio_arena_controller.h"
#include "game/audio/audio_auto_arena_controller.h"
#include "game/audio/audio_main_controller.h"
#include "game/audio/vibration_extension.h"

namespace petloom {

namespace {

// Fields are matched by exact text, so an entry and the string in its builder must change
// together: a mismatch gives a null clip without any message. Several fields may share a recipe,
// as the click sound does in all three routers. When a shared recipe is missing, CheckSoundContent
// names the first field listed here.
constexpr std::array kClips{
    RouterClip{"AudioMainController.sourceEatFruit", "eat"},
    RouterClip{"AudioMainController.soundFeedFruit", "feed"},
    RouterClip{"AudioMainController.sourceEatCoin", "coin"},
    RouterClip{"AudioMainController.sourceHit", "hit"},
    RouterClip{"AudioMainController.sourceItem", "pop"},
    RouterClip{"AudioMainController.music", "theme"},
    RouterClip{"AudioMainController.sourceEarthQuake", "earthquake"},
    RouterClip{"AudioMainController.soundFly", "whoosh"},
    RouterClip{"AudioMainController.soundLandGround", "thud"},
    RouterClip{"AudioMainController.soundFinish", "finish"},
    RouterClip{"AudioMainController.soundEvolve", "evolve"},
    RouterClip{"AudioMainController.soundButton", "click"},
    RouterClip{"AudioMainController.soundClaimX3", "claim"},
    RouterClip{"AudioMainController.soundUnlock", "unlock"},
    RouterClip{"AudioMainController.soundBoostedSmoke", "boost_smoke"},
    RouterClip{"AudioMainController.soundBoostedFire", "boost_fire"},
    RouterClip{"AudioMainController.musicBg", "land_music"},
    RouterClip{"AudioArenaController.sourceCharge", "charging"},
    RouterClip{"AudioArenaController.soundSummon", "summon"},
    RouterClip{"AudioArenaController.soundFireFireball", "fire_fireball"},
    RouterClip{"AudioArenaController.soundFireFrostball", "fire_frostball"},
    RouterClip{"AudioArenaController.soundFireWater", "fire_water"},
    RouterClip{"AudioArenaController.soundFireLightning", "fire_lightning"},
    RouterClip{"AudioArenaController.soundFireShadow", "fire_shadow"},
    RouterClip{"AudioArenaController.soundExplosionFire", "explosion_fire"},
    RouterClip{"AudioArenaController.soundExplosionFrost", "explosion_frost"},
    RouterClip{"AudioArenaController.soundExplosionWater", "explosion_water"},
    RouterClip{"AudioArenaController.soundExplosionLightning", "explosion_lightning"},
    RouterClip{"AudioArenaController.soundExplosionShadow", "explosion_shadow"},
    RouterClip{"AudioArenaController.soundCheers", "cheers"},
    RouterClip{"AudioArenaController.soundAwh", "awh"},
    RouterClip{"AudioArenaController.soundWin", "win"},
    RouterClip{"AudioArenaController.soundLose", "lose"},
    RouterClip{"AudioArenaController.soundButton", "click"},
    RouterClip{"AudioArenaController.soundClaimX3", "claim"},
    RouterClip{"AudioAutoArenaController.sourceGameplayTheme", "arena_theme"},
    RouterClip{"AudioAutoArenaController.soundStart", "arena_start"},
    RouterClip{"AudioAutoArenaController.soundCheers", "cheers"},
    RouterClip{"AudioAutoArenaController.soundAwh", "awh"},
    RouterClip{"AudioAutoArenaController.soundWin", "win"},
    RouterClip{"AudioAutoArenaController.soundLose", "lose"},
    RouterClip{"AudioAutoArenaController.soundButton", "click"},
    RouterClip{"AudioAutoArenaController.soundClaimX3", "claim"},
};

// The clip of a router field; none without a sound service.
engine::AudioClipPtr clipOf(std::string_view field) {
  engine::Audio* audio = engine::Audio::current();
  if (!audio) return nullptr;
  for (const RouterClip& c : kClips)
    if (c.field == field) return audio->clip(c.clip);
  // An unknown field ends like a missing service, with a null clip rather than an error.
  return nullptr;
}

// Adds a new source on each call, so one object carries several side by side. The clip stays with
// the source for plain play calls, and looping is off unless asked for.
engine::AudioSource& source(engine::GameObject& o, std::string_view field, bool loop = false) {
  auto& s = o.addComponent<engine::AudioSource>();
  s.setClip(clipOf(field));
  s.setLoop(loop);
  return s;
}

}  // namespace

std::span<const RouterClip> RouterClips() { return kClips; }

// The one-shot and run sources are added bare, without a clip lookup, since one-shots bring their
// clip with each call. The music and earthquake sources loop, so a quake goes on until
// PlaySoundEarthQuake(false) stops it.
AudioMainController& BuildAudioMainController(engine::World& w, engine::GameObject* parent) {
  auto& o = w.create("AudioMainController", parent);
  o.addComponent<VibrationInit>();
  auto& music = source(o, "AudioMainController.music", true);
  music.setPlayOnEnable(true);  // heard again when the main scene shows after a battle
  // Parts holds references, so a source must exist before its field is bound. Braced initialisers
  // run in order, which adds these sources in the order written, after the music.
  const AudioMainController::Parts parts{
      .sourceEatFruit = source(o, "AudioMainController.sourceEatFruit"),
      .soundFeedFruit = source(o, "AudioMainController.soundFeedFruit"),
      .sourceEatCoin = source(o, "AudioMainController.sourceEatCoin"),
      .sourceHit = source(o, "AudioMainController.sourceHit"),
      .sourceItem = source(o, "AudioMainController.sourceItem"),
      .music = music,
      .sourceOneShot = o.addComponent<engine::AudioSource>(),
      .sourceRun = o.addComponent<engine::AudioSource>(),
      .sourceEarthQuake = source(o, "AudioMainController.sourceEarthQuake", true),
  };
  AudioMainController::Clips clips{
      .soundFly = clipOf("AudioMainController.soundFly"),
      .soundLandGround = clipOf("AudioMainController.soundLandGround"),
      .soundFinish = clipOf("AudioMainController.soundFinish"),
      .soundEvolve = clipOf("AudioMainController.soundEvolve"),
      .soundButton = clipOf("AudioMainController.soundButton"),
      .soundClaimX3 = clipOf("AudioMainController.soundClaimX3"),
      .soundUnlock = clipOf("AudioMainController.soundUnlock"),
      .soundBoostedSmoke = clipOf("AudioMainController.soundBoostedSmoke"),
      .soundBoostedFire = clipOf("AudioMainController.soundBoostedFire"),
      .musicBg = clipOf("AudioMainController.musicBg"),
  };
  // Adding the router may enable it before Wire has run; its wired_ flag covers that gap, and Wire
  // then applies the volume itself.
  auto& router = o.addComponent<AudioMainController>();
  router.Wire(parts, std::move(clips));
  return router;
}

// The charge sound is the one loop here and has a source of its own; the summon, fire, explosion
// and result sounds are handed over as bare clips.
AudioArenaController& BuildAudioArenaController(engine::World& w, engine::GameObject* parent) {
  auto& o = w.create("AudioArenaController", parent);
  const AudioArenaController::Parts parts{
      .sourceOneShot = o.addComponent<engine::AudioSource>(),
      .sourceCharge = source(o, "AudioArenaController.sourceCharge", true),
  };
  AudioArenaController::Clips clips{
      .soundSummon = clipOf("AudioArenaController.soundSummon"),
      .soundFireFireball = clipOf("AudioArenaController.soundFireFireball"),
      .soundFireFrostball = clipOf("AudioArenaController.soundFireFrostball"),
      .soundFireWater = clipOf("AudioArenaController.soundFireWater"),
      .soundFireLightning = clipOf("AudioArenaController.soundFireLightning"),
      .soundFireShadow = clipOf("AudioArenaController.soundFireShadow"),
      .soundExplosionFire = clipOf("AudioArenaController.soundExplosionFire"),
      .soundExplosionFrost = clipOf("AudioArenaController.soundExplosionFrost"),
      .soundExplosionWater = clipOf("AudioArenaController.soundExplosionWater"),
      .soundExplosionLightning = clipOf("AudioArenaController.soundExplosionLightning"),
      .soundExplosionShadow = clipOf("AudioArenaController.soundExplosionShadow"),
      .soundCheers = clipOf("AudioArenaController.soundCheers"),
      .soundAwh = clipOf("AudioArenaController.soundAwh"),
      .soundWin = clipOf("AudioArenaController.soundWin"),
      .soundLose = clipOf("AudioArenaController.soundLose"),
      .soundButton = clipOf("AudioArenaController.soundButton"),
      .soundClaimX3 = clipOf("AudioArenaController.soundClaimX3"),
  };
  auto& router = o.addComponent<AudioArenaController>();
  router.Wire(parts, std::move(clips));
  return router;
}

// The theme loops on its own source. Unlike the main music it is not set here to play on enable;
// the PlayTheme event starts it.
AudioAutoArenaController& BuildAudioAutoArenaController(engine::World& w, engine::GameObject* parent) {
  auto& o = w.create("AudioAutoArenaController", parent);
  const AudioAutoArenaController::Parts parts{
      .sourceOneShot = o.addComponent<engine::AudioSource>(),
      .sourceGameplayTheme = source(o, "AudioAutoArenaController.sourceGameplayTheme", true),
  };
  AudioAutoArenaController::Clips clips{
      .soundStart = clipOf("AudioAutoArenaController.soundStart"),
      .soundCheers = clipOf("AudioAutoArenaController.soundCheers"),
      .soundAwh = clipOf("AudioAutoArenaController.soundAwh"),
      .soundWin = clipOf("AudioAutoArenaController.soundWin"),
      .soundLose = clipOf("AudioAutoArenaController.soundLose"),
      .soundButton = clipOf("AudioAutoArenaController.soundButton"),
      .soundClaimX3 = clipOf("AudioAutoArenaController.soundClaimX3"),
  };
  auto& router = o.addComponent<AudioAutoArenaController>();
  router.Wire(parts, std::move(clips));
  return router;
}

// Messages are appended to out, which is not cleared here, so a caller can collect several checks
// in one list. A failed recipe does not end the loop: the rest are still checked.
void CheckSoundContent(const std::filesystem::path& assets, std::vector<std::string>& out, bool render) {
  std::vector<std::string_view> checked;
  for (const RouterClip& c : kClips) {
    // A shared recipe is read and reported once: "cheers" is listed for two routers, and its
    // second entry is skipped here.
    if (std::find(checked.begin(), checked.end(), c.clip) != checked.end()) continue;
    checked.push_back(c.clip);
    const std::filesystem::path file = assets / "sounds" / (std::string(c.clip) + ".json");
    const auto text = engine::files::readAll(file);
    if (!text) {
      out.push_back(fmt::format("sounds: {} plays '{}', which has no recipe {}", c.field, c.clip, file.string()));
      continue;
    }
    std::vector<std::string> messages;
    const engine::SoundRecipe recipe = engine::parseRecipeText(*text, file.string(), c.clip, &messages);
    // Parser messages do not stop the check; the returned recipe is still examined and, if asked
    // for, rendered.
    for (auto& m : messages) out.push_back("sounds: " + m);
    for (const engine::SynthVoice& v : recipe.voices) {
      // A lowpass of 0 or less counts as no filter and warns, while lowpassEnd is held only to the
      // upper limit. A sweep from 6000 to 9000 Hz warns because its end passes 8000; a lowpass of
      // 8000 with an end of 0 does not.
      if (v.wave == engine::Wave::Noise) {
        if (v.lowpass <= 0.0f || v.lowpass > kMaxNoiseHz || v.lowpassEnd > kMaxNoiseHz)
          out.push_back(fmt::format("warning: sounds: {}: a noise layer is not filtered below {} Hz; it hisses",
                                    file.string(), kMaxNoiseHz));
      } else if (std::max(v.freq, v.freqEnd) > kMaxToneHz) {
        // Both ends of a glide count: 3000 to 5000 Hz gives a maximum of 5000, above 4200, and
        // warns. Exactly 4200 passes.
        out.push_back(fmt::format("warning: sounds: {}: a tone reaches {} Hz, above {} Hz; it is shrill",
                                  file.string(), std::max(v.freq, v.freqEnd), kMaxToneHz));
      }
    }
    if (!render) continue;
    const engine::AudioClipPtr clip = engine::renderRecipe(recipe);
    if (!clip || clip->silent()) {
      // Silence is an error rather than a warning, and a null or silent clip has no samples worth
      // counting, so the full-scale test is skipped.
      out.push_back(fmt::format("sounds: {}: renders to silence", file.string()));
      continue;
    }
    std::size_t atFullScale = 0;
    // The comparison adds 1 or 0 per sample. As an int, -32768 has the absolute value 32768, so
    // both extremes count: 32767, -32767 and -32768 are at full scale, 32766 is not.
    for (std::int16_t s : clip->samples) atFullScale += std::abs(static_cast<int>(s)) >= 32767;
    if (atFullScale > 0)
      out.push_back(fmt::format("warning: sounds: {}: {} samples at full scale; it clips (lower its volume)",
                                file.string(), atFullScale));
  }
}

}  // namespace petloom
