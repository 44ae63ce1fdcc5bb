#pragma once
// The live sound routers of every loaded scene. A router joins when it is enabled and
// leaves when it is disabled, so ChangeSoundVolumnAll() re-applies the sound setting to
// exactly the routers that can be heard now: a change in the settings is heard at once.
// Main thread only; joining and leaving never allocate after the first few routers.
#include <cstddef>

namespace petloom {

// A component that applies the stored sound setting to its own audio sources.
class SoundVolumeRouter {
 public:
  virtual ~SoundVolumeRouter() = default;
  virtual void ChangeSoundVolumn() = 0;
};

class AudioRouters {
 public:
  static void Join(SoundVolumeRouter& router);   // twice is once
  static void Leave(SoundVolumeRouter& router);  // not joined: nothing
  // Each live router's ChangeSoundVolumn(), in the order they joined.
  static void ChangeSoundVolumnAll();
  static std::size_t Count();
};

}  // namespace petloom
