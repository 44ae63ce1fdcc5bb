#include "game/audio/audio_routers.h"

#include <algorithm>
#include <vector>

namespace petloom {

namespace {
std::vector<SoundVolumeRouter*>& live() {
  static std::vector<SoundVolumeRouter*> routers = [] {
    std::vector<SoundVolumeRouter*> v;
    v.reserve(8);
    return v;
  }();
  return routers;
}
}  // namespace

void AudioRouters::Join(SoundVolumeRouter& router) {
  auto& v = live();
  if (std::find(v.begin(), v.end(), &router) == v.end()) v.push_back(&router);
}

void AudioRouters::Leave(SoundVolumeRouter& router) {
  auto& v = live();
  v.erase(std::remove(v.begin(), v.end(), &router), v.end());
}

void AudioRouters::ChangeSoundVolumnAll() {
  // By index: a router that leaves while the setting is applied is not skipped over.
  auto& v = live();
  for (std::size_t i = 0; i < v.size(); ++i) v[i]->ChangeSoundVolumn();
}

std::size_t AudioRouters::Count() { return live().size(); }

}  // namespace petloom
