#pragma once
// One slot of the shop screen's grid. It shows entry ID of its tab: a character skin
// (skin tab) or the egg of pet ID (eggs tab); ID -1 is a slot beyond the catalogue,
// shown as "coming soon".
//   OnRefresh(): highlight off. ID < 0: only comingSoon. Otherwise locked iff the entry
//     is not owned, selected iff it is the worn skin (never on the eggs tab), and the
//     icon iff not locked.
//   OnClick_Select(): on the skin tab, for an owned slot that is not coming soon:
//     stores CurrentSkin = ID and runs SkinChangedAction and the screen's refresh. Free.
//   OnUnlock(): plays the unlock (a pop from 1.2 to 1 over 0.25 s) and runs the
//     screen's refresh. It writes nothing: the purchase was settled before the draw.
//   OnHighLight(): the draw passing over the slot (highlight on, a pulse to 1.15 and
//     back over 0.15 s, highlight off after 0.15 s).
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/tween/tween.h"
#include "game/meta/shop_icons.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace petloom {

class GameConfigsSO;

class ShopSelection : public engine::Component {
 public:
  static constexpr float kPulseScale = 1.15f;
  static constexpr float kPulseTime = 0.15f;
  static constexpr float kUnlockScale = 1.2f;
  static constexpr float kUnlockTime = 0.25f;

  struct Parts {
    engine::GameObject* icon = nullptr;
    engine::GameObject* locked = nullptr;
    engine::GameObject* highlight = nullptr;
    engine::GameObject* selected = nullptr;
    engine::GameObject* comingSoon = nullptr;
    engine::Button* button = nullptr;  // presses run OnClick_Select
    ShopIcon picture;                  // the shapes under icon
    engine::RenderTargetId eggPicture; // the egg this slot shows on the eggs tab, drawn at load
  };
  // Once, by the screen's builder.
  void Connect(Parts parts);

  int ID = -1;
  bool IsSkinTab = true;

  void OnInit(int id, bool isSkinTab);
  void OnRefresh();
  void OnClick_Select();
  void OnUnlock();
  void OnHighLight();
  // Stops the slot's pulse or pop where it is.
  void StopAnimations();
  // Off while the screen's draw runs: a skin cannot be put on mid-draw.
  void SetSelectable(bool on) { selectable_ = on; }

  bool Locked() const;
  bool Selected() const;
  bool ComingSoon() const;
  bool Highlighted() const;
  bool IconShown() const;

  void update() override;
  void onDestroy() override;

 private:
  const GameConfigsSO* Config() const;
  engine::Ref<engine::GameObject> icon_, locked_, highlight_, selected_, comingSoon_;
  engine::Ref<engine::Button> button_;
  ShopIcon picture_;
  engine::RenderTargetId eggPicture_;
  int clickHook_ = 0;
  bool selectable_ = true;
  engine::Tween pulse_;
  float highlightLeft_ = 0.0f;  // real seconds the highlight still shows
};

}  // namespace petloom
