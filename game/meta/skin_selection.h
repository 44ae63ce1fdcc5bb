#pragma once
// One slot of the skin screen, showing a character skin (character tab) or an attach
// item (attach-item tab) with its markers:
//   character: `locked` when the skin is not owned; `ads` on every owned skin but the
//     worn one (each change of skin costs a rewarded advert, also back to a skin worn
//     before); `selected` on the worn one, which cannot be chosen again.
//   attach item: `locked` until collected on the road; `ads` while collected but not
//     owned (one advert makes it owned and worn); `selected` on the worn one; an owned
//     item is worn at once, for free.
//   an id past the catalogue shows `comingSoon` only.
// The icon is dimmed (black at half opacity) while locked. A press that asks for an
// advert makes the slot non-interactable until the advert rewards (the grant is a
// durable write, then the runner re-dresses through its hooks and every slot refreshes)
// or goes away without a reward, so fast taps pay once.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

namespace petloom {

class GameConfigsSO;

struct SkinSelectionParts {
  engine::Image& icon;
  engine::GameObject& locked;
  engine::GameObject& selected;
  engine::GameObject& comingSoon;
  engine::GameObject& ads;
  engine::Button& button;
  const GameConfigsSO& config;
};

class SkinSelection : public engine::Component {
 public:
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::GameObject> locked, selected, comingSoon, ads;
  bool _canClick = false;
  int ID = -1;  // -1 = no entry (coming soon)
  bool IsCharacter = true;

  void Wire(const SkinSelectionParts& parts);

  void Init(int id, bool _isCharacter);
  void OnRefresh();
  void OnClickSelect();
  // True for entries the player can take: an owned skin; an owned or collected item.
  bool IsSkinLocking() const;
  // An advert asked for by this slot is still under way.
  bool WaitingForAdvert() const { return waiting_; }

 private:
  void RefreshCharacter();
  void RefreshAttachItem();
  void ShowComingSoon();
  void SetIconLocked(bool isLocked);
  void UpdateButton();
  void AskAdvert(bool character);
  engine::Ref<engine::Button> button_;
  const GameConfigsSO* config_ = nullptr;
  bool waiting_ = false;
};

}  // namespace petloom
