#pragma once
// The panel that slides in from the main screen's pet button and lists every follower
// pet of the catalogue (PetSelection slots); tapping an owned one makes it follow the cart.
//   Show(): the first show reads the follower list (GetAllPetFollowIndex), kept from
//     then on. Activates, blocks touches, starts at hidePosition and slides to
//     showPosition in showTime while the slots scale in one by one (0.25 s each,
//     0.05 s apart); the follower nest enters its select mode. At the end the block
//     lifts and the panel follows RefreshAction.
//   Hide(): blocks touches, scales the slots out 0.05 s apart, ends the nest's select
//     mode and slides to hidePosition in hideTime; at the end it stops following
//     RefreshAction and deactivates.
// The slides and the slot animations run on real time.
#include <functional>
#include <vector>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/tween/tween.h"
#include "engine/ui/signal.h"

namespace engine {
class GameObject;
class RectNode;
}  // namespace engine

namespace petloom {

class PetSelection;

class PetSelectPanel : public engine::Component {
 public:
  static constexpr float kSlotScaleTime = 0.25f;
  static constexpr float kSlotGap = 0.05f;

  static inline engine::Signal<> RefreshAction;

  // The follower nest's select mode: while the panel shows, the nest follows the
  // changes of the following pet. Either may be left empty (no nest in the scene).
  struct FollowerNest {
    std::function<void()> StartSelectPetFollow;
    std::function<void()> StopSelectPetFollow;
  };

  struct Parts {
    engine::RectNode* panel = nullptr;  // the sliding node
    engine::GameObject* blockPanel = nullptr;
    engine::vec2 hidePosition{0.0f};
    engine::vec2 showPosition{0.0f};
    std::vector<PetSelection*> selections;
    FollowerNest petFollowNest;
  };
  // Once, by the panel's builder.
  void Connect(Parts parts);

  float showTime = 0.5f;
  float hideTime = 0.5f;

  void Show();
  void Hide();
  void OnRefresh();

  bool Sliding() const { return slide_.isPlaying(); }
  bool Blocking() const;
  const std::vector<int>& FollowerList() const { return _petFollowIndexList; }
  const std::vector<PetSelection*>& Selections() const { return selections_; }

  void update() override;
  void onDisable() override;

 private:
  void StopSlotAnimations();
  void StepSlots(float dt);
  void SetBlock(bool on);

  engine::Ref<engine::RectNode> panel_;
  engine::Ref<engine::GameObject> block_;
  engine::vec2 hidePosition_{0.0f}, showPosition_{0.0f};
  std::vector<PetSelection*> selections_;
  FollowerNest nest_;
  std::vector<int> _petFollowIndexList;
  bool listRead_ = false;
  int refreshHook_ = 0;

  engine::Tween slide_;
  // The slots' routine: scaling in (showing) or out, the next slot and its wait.
  bool slotsIn_ = true;
  int slotNext_ = 0;
  float slotWait_ = 0.0f;
  bool hiding_ = false;
};

}  // namespace petloom
