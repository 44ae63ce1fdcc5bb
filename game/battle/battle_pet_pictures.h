#pragma once
// The battle screens' pet pictures: every pet form of the catalogue drawn once into a
// 256 x 256 render target when the battle scene loads. Each form's figure stands on a
// stage far from the arena, seen by a camera of its own that only sees the stage
// layer; the cameras draw for the first frames and are then switched off with the
// stage, so a running battle pays nothing for the pictures. The targets are released
// when the scene unloads. Also registers the battle texts' inline icons.
#include <cstdint>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Camera;
class GameObject;
class World;
}  // namespace engine

namespace petloom {

class GameConfigsSO;

class BattlePetPictures : public engine::Component {
 public:
  static constexpr int kSide = 256;
  static constexpr int kStageLayer = 9;
  // Frames the cameras keep drawing (the first one can be taken by scene set-up).
  static constexpr int kDrawFrames = 2;

  // The pictures of the scene now loaded; null when there is none (tests without a battle).
  static const BattlePetPictures* Current();

  // Builds the stage under parent for every pet form of cfg. Call once, at load.
  void Build(engine::World& w, engine::GameObject& parent, const GameConfigsSO& cfg);
  // The target showing pet `id` in `form` (clamped to its forms); none when unknown.
  engine::RenderTargetId Picture(int id, int form) const;
  bool Drawing() const { return framesLeft_ > 0; }

  void awake() override;
  void update() override;
  void onDestroy() override;

 private:
  struct Entry {
    int id;
    int forms;
    std::size_t first;  // index of form 0 in targets_
  };
  std::vector<Entry> entries_;
  std::vector<engine::RenderTargetId> targets_;
  std::vector<engine::Ref<engine::Camera>> cameras_;
  engine::Ref<engine::GameObject> stage_;
  int framesLeft_ = 0;
};

}  // namespace petloom
