#pragma once
// One slot of the pet selection panel: follower pet ID (a pet catalogue index), or
// -1 beyond the list, shown as "coming soon".
//   OnRefresh(): for a follower pet: locked iff not owned, selected iff it is the
//     stored CurrentPetFollow, its picture (the form of its current level) iff not
//     locked; it can be tapped iff owned and not the current one. Anything else
//     (ID -1, an index that is not a follower pet): only comingSoon, no tap.
//   OnClickSelect(): when it can be tapped, stores CurrentPetFollow = ID, runs
//     GameplayController::PetFollowChangedAction(ID) (the follower changes) and the
//     panel's refresh, which makes this slot the current one (so a second tap does
//     nothing).
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace petloom {

class PetSelection : public engine::Component {
 public:
  struct Parts {
    engine::GameObject* selectionHolder = nullptr;  // scales in and out
    engine::Image* icon = nullptr;
    engine::Text* initial = nullptr;  // the picture's stand-in letter when no picture is drawn
    engine::GameObject* locked = nullptr;
    engine::GameObject* selected = nullptr;
    engine::GameObject* comingSoon = nullptr;
    engine::Button* button = nullptr;  // presses run OnClickSelect
  };
  // Once, by the panel's builder.
  void Connect(Parts parts);

  int ID = -1;

  void Init(int id);
  void OnRefresh();
  void OnClickSelect();

  bool CanClick() const { return _canClick; }
  bool Locked() const;
  bool Selected() const;
  bool ComingSoon() const;
  bool IconShown() const;
  engine::GameObject* Holder() const { return holder_.get(); }
  engine::Button* SelectButton() const { return button_.get(); }

  void onDestroy() override;

 private:
  bool _canClick = false;
  engine::Ref<engine::GameObject> holder_, locked_, selected_, comingSoon_;
  engine::Ref<engine::Image> icon_;
  engine::Ref<engine::Text> initial_;
  engine::Ref<engine::Button> button_;
  int clickHook_ = 0;
};

}  // namespace petloom
