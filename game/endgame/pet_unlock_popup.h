#pragma once
// The popup that tells the player a roaming pet is theirs now: its picture (from the
// game's icon atlas; a disc in the pet's colour with its initial where there is none)
// and its name, and a close button (closing is all it does).
#include "engine/scene/handle.h"
#include "game/meta/base_popup.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace petloom {

class PetSO;

class PetunlockPopup : public BasePopup {
 public:
  struct Links {
    engine::Image* icon = nullptr;
    engine::Text* iconLetter = nullptr;  // the picture's stand-in initial
    engine::Text* nameText = nullptr;
    engine::Button* closeButton = nullptr;
  };
  void Connect(const Links& links);

  // The pet's picture (the form it was won in) and its name.
  void Init(const PetSO& pet);
  const PetSO* ShownPet() const { return shown_; }
  engine::Button* CloseButton() const { return close_.get(); }

  void onDestroy() override;

 private:
  engine::Ref<engine::Image> icon_;
  engine::Ref<engine::Text> letter_;
  engine::Ref<engine::Text> nameText_;
  engine::Ref<engine::Button> close_;
  int closeHook_ = 0;
  const PetSO* shown_ = nullptr;
};

}  // namespace petloom
