#pragma once
// The sound of a sound-making object of the auto arena (a pooled effect). Each time
// its object is activated the source is set to 0.6 (or 0 with sound off), stopped, and
// played from the start when sound is on.
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace petloom {

class DynamicAudioAutoArenaEffect : public engine::Component {
 public:
  static constexpr float kVolume = 0.6f;

  explicit DynamicAudioAutoArenaEffect(engine::AudioSource& source) : audioSource(&source) {}
  void onEnable() override;

 private:
  engine::Ref<engine::AudioSource> audioSource;
};

}  // namespace petloom
