#pragma once
// The lucky wheel's two popups, both confirmation popups of the land (the first press
// on the claim or close button disables both until the caller gives them back).
//   LuckyWheelPopup: the offer of a spin for a rewarded advert; its claim runs the
//     action the station set for the runner standing at the wheel.
//   LuckyWheelPrizePopup: what the spin won, the piece's food icon and "+ {0}" with
//     the number of items; its claim runs the station's hand-over of the prize.
#include <array>
#include <string>

#include "engine/scene/handle.h"
#include "game/endgame/endgame_popups.h"
#include "game/meta/lucky_wheel_settings.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace petloom {

class LuckyWheelPopup : public EndgameConfirmPopup {
 public:
  void Init(Action onClaimButton) { _onClaimAction = std::move(onClaimButton); }
  void OnClaimButtonClick() { PressClaim(); }
};

class LuckyWheelPrizePopup : public EndgameConfirmPopup {
 public:
  struct Links {
    engine::Image* prizeImage = nullptr;  // the disc behind the icon, tinted by the kind
    engine::Text* prizeNumberText = nullptr;
    std::array<engine::GameObject*, 3> kindIcons{};  // the drawn icon of Meat, Pig, Fish
  };
  void Connect(const Links& links);
  // The kind's icon, "+ {number}", and the action of the claim.
  void Init(PrizeType kind, int number, Action onClaimAction);
  void OnButtonClaimClick() { PressClaim(); }
  const std::string& NumberText() const;
  // The kind whose icon shows; Meat before the first Init.
  PrizeType ShownKind() const { return kind_; }

 private:
  engine::Ref<engine::Image> prizeImage_;
  engine::Ref<engine::Text> prizeNumberText_;
  std::array<engine::Ref<engine::GameObject>, 3> kindIcons_{};
  PrizeType kind_ = PrizeType::Meat;
};

}  // namespace petloom
