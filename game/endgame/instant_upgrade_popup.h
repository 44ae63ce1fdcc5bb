#pragma once
// The nest's offer of an instant upgrade for a rewarded advert: the pet's picture, the
// gain ("+6 <sprite=0>" for health, with the heart; for attack with the sword; none for
// a level-up), an upgrade button and an outline whose fill runs down from 1 to 0 over
// OFFER_TIME seconds, after which the offer closes by itself. The panel scales in over
// SCALE_TIME seconds. One offer is open at a time: a new ActivePopupUpgrade* replaces
// the last one's action and restarts the fill.
//
// The upgrade press runs the action once: the button turns non-interactable at the
// press and stays so until SetUpgradeInteractable(true) (the action's advert was not
// available or did not reward) or the next offer.
#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/tween/tween.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace petloom {

class NestPetPortrait;
class PetSO;

// A pet's picture as the popups show it (Dragon means pet): the pet and its battle form.
struct DragonSprite {
  const PetSO* pet = nullptr;
  int form = 0;
};

// "+" + bonus + " <sprite=0>", the gain line of the offer.
std::string InstantGainText(int attributeBonus);

class InstantUpgradePopup : public engine::Component {
 public:
  using Action = std::function<void()>;
  static constexpr float OFFER_TIME = 15.0f;
  static constexpr float SCALE_TIME = 0.4f;

  struct Links {
    engine::GameObject* panelTransform = nullptr;
    engine::Image* outlineImage = nullptr;
    engine::Text* attackText = nullptr;  // its parent is the gain row
    engine::Text* healthText = nullptr;
    NestPetPortrait* dragonImage = nullptr;
    engine::Button* buttonUpgrade = nullptr;
    engine::Button* closeButton = nullptr;  // optional
  };
  void Connect(const Links& links);

  void ActivePopupUpgrade(DragonSprite dragonSprite, Action action);
  void ActivePopupUpgradeArmor(DragonSprite dragonSprite, int attributeBonus, Action action);
  void ActivePopupUpgradeAttack(DragonSprite dragonSprite, int attributeBonus, Action action);
  void ClosePopup();

  // The upgrade button's press.
  void PressUpgrade();
  void SetUpgradeInteractable(bool on);
  bool UpgradeInteractable() const { return !pressed_; }

  bool IsShown() const;
  // What the gain row says (the texts as composed, before the icon is drawn in).
  bool GainRowShown() const;
  const std::string& HealthGain() const { return healthGain_; }
  const std::string& AttackGain() const { return attackGain_; }
  float OutlineFill() const;
  const DragonSprite& Picture() const { return picture_; }

  void onDestroy() override;

 private:
  void Open(DragonSprite dragonSprite, Action action);
  void SetGain(engine::Text* text, std::string& kept, int bonus, int iconSprite);

  engine::Ref<engine::GameObject> panel_;
  engine::Ref<engine::Image> outline_;
  engine::Ref<engine::Text> attackText_, healthText_;
  engine::Ref<NestPetPortrait> portrait_;
  engine::Ref<engine::Button> button_, close_;
  int buttonHook_ = 0, closeHook_ = 0;
  Action action_;
  bool pressed_ = false;
  DragonSprite picture_;
  std::string healthGain_, attackGain_;
  engine::Tween scale_, fill_;
};

}  // namespace petloom
