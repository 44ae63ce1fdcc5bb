/*
 * Runs one timed offer at a time through a single private path. The public ActivePopupUpgrade
 * calls go through Open, which hides the gain row, stores the action and picture, activates the
 * object and restarts both tweens; the armour and attack forms then switch the row back on and
 * write one gain text. The close button and the end of the outline's fill both lead to ClosePopup,
 * which drops the action. Connect has to come first, since Open reaches the widgets through the
 * references stored there.
 */
#include "game/endgame/instant_upgrade_popup.h"

#include <fmt/format.h>

#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/battle/battle_text_icons.h"
#include "game/core/shown.h"
#include "game/endgame/nest_pet_portrait.h"

namespace petloom {

namespace {
engine::GameObject* objectOf(engine::Text* t) { return t ? &t->gameObject() : nullptr; }
// The row holding the two gain texts is the attack text's parent.
engine::GameObject* rowOf(engine::Text* attack) { return attack ? attack->gameObject().parent() : nullptr; }
}  // namespace

std::string InstantGainText(int attributeBonus) { return fmt::format("+{} <sprite=0>", attributeBonus); }

void InstantUpgradePopup::Connect(const Links& l) {
  panel_.reset(l.panelTransform);
  outline_.reset(l.outlineImage);
  attackText_.reset(l.attackText);
  healthText_.reset(l.healthText);
  portrait_.reset(l.dragonImage);
  button_.reset(l.buttonUpgrade);
  close_.reset(l.closeButton);
  // The handlers hold a reference instead of a raw this, so a click that arrives after the popup
  // is destroyed finds nothing and does nothing.
  engine::Ref<InstantUpgradePopup> self(this);
  if (auto* b = l.buttonUpgrade) buttonHook_ = b->onClick.add([self] {
    if (auto* p = self.get()) p->PressUpgrade();
  });
  if (auto* b = l.closeButton) closeHook_ = b->onClick.add([self] {
    if (auto* p = self.get()) p->ClosePopup();
  });
}

void InstantUpgradePopup::onDestroy() {
  scale_.kill();
  fill_.kill();
  // A hook id of 0 means that no handler was added, as for a close button that was not linked.
  if (auto* b = button_.get(); b && buttonHook_) b->onClick.remove(buttonHook_);
  if (auto* b = close_.get(); b && closeHook_) b->onClick.remove(closeHook_);
}

// The kept string names sprite 0 whatever the icon: a bonus of 6 with icon 3 keeps "+6 <sprite=0>"
// and displays "+6 <sprite=3>". It is set before the null check, so the getters answer without a
// text too.
void InstantUpgradePopup::SetGain(engine::Text* text, std::string& kept, int bonus, int iconSprite) {
  kept = InstantGainText(bonus);
  if (!text) return;
  // Every text of the game shares one table of inline icons, so this text's icon is
  // drawn from its own entry of that table.
  text->setText(fmt::format("+{} <sprite={}>", bonus, iconSprite));
  text->gameObject().setActive(true);
}

void InstantUpgradePopup::Open(DragonSprite dragonSprite, Action action) {
  engine::Text* attack = attackText_.get();
  setShown(rowOf(attack), false);
  setShown(objectOf(attack), false);
  setShown(objectOf(healthText_.get()), false);
  healthGain_.clear();
  attackGain_.clear();
  action_ = std::move(action);
  picture_ = dragonSprite;
  if (NestPetPortrait* p = portrait_.get()) p->Show(dragonSprite.pet, dragonSprite.form);
  gameObject().setActive(true);
  SetUpgradeInteractable(true);
  // The last offer's fill must end here: left running, its completion would close the new offer
  // early.
  scale_.kill();
  fill_.kill();
  if (engine::GameObject* panel = panel_.get()) {
    // OutBack carries the scale a little past 1 before it settles.
    panel->transform().setLocalScale(engine::vec3(0.0f));
    scale_ = engine::tw::scale(*panel, 1.0f, SCALE_TIME).ease(engine::Ease::OutBack).target(*this);
  }
  if (engine::Image* outline = outline_.get()) {
    outline->setFillAmount(1.0f);
    engine::Ref<engine::Image> ref(outline);
    engine::Ref<InstantUpgradePopup> self(this);
    // The fill is also the offer's clock: 6 of the 15 seconds in, it stands at 0.6. Without an
    // outline no timer runs, and the offer stays until something closes it.
    fill_ = engine::tw::to([ref] { return ref.get() ? ref.get()->fillAmount : 0.0f; },
                           [ref](float v) { if (auto* o = ref.get()) o->setFillAmount(v); }, 0.0f, OFFER_TIME)
                .ease(engine::Ease::Linear)
                .target(*this)
                .onComplete([self] { if (auto* p = self.get()) p->ClosePopup(); });
  }
}

void InstantUpgradePopup::ActivePopupUpgrade(DragonSprite dragonSprite, Action action) {
  Open(dragonSprite, std::move(action));
}

void InstantUpgradePopup::ActivePopupUpgradeArmor(DragonSprite dragonSprite, int attributeBonus, Action action) {
  Open(dragonSprite, std::move(action));
  // Has to follow Open, which hides this row.
  setShown(rowOf(attackText_.get()), true);
  SetGain(healthText_.get(), healthGain_, attributeBonus, kHealthIconSprite);
}

void InstantUpgradePopup::ActivePopupUpgradeAttack(DragonSprite dragonSprite, int attributeBonus, Action action) {
  Open(dragonSprite, std::move(action));
  setShown(rowOf(attackText_.get()), true);
  SetGain(attackText_.get(), attackGain_, attributeBonus, kAttackIconSprite);
}

void InstantUpgradePopup::ClosePopup() {
  scale_.kill();
  fill_.kill();
  action_ = {};
  gameObject().setActive(false);
}

void InstantUpgradePopup::SetUpgradeInteractable(bool on) {
  // The flag is kept apart from the button, so PressUpgrade refuses a second press even when no
  // button is linked.
  pressed_ = !on;
  if (auto* b = button_.get()) b->interactable = on;
}

void InstantUpgradePopup::PressUpgrade() {
  if (pressed_ || !IsShown()) return;
  SetUpgradeInteractable(false);
  // With nothing to run, the button is handed back at once.
  if (!action_) {
    SetUpgradeInteractable(true);
    return;
  }
  Action action = action_;  // the action may open the next offer
  action();
}

bool InstantUpgradePopup::IsShown() const { return gameObject().activeSelf(); }

bool InstantUpgradePopup::GainRowShown() const {
  engine::GameObject* row = rowOf(attackText_.get());
  return row && row->activeSelf();
}

float InstantUpgradePopup::OutlineFill() const {
  engine::Image* o = outline_.get();
  return o ? o->fillAmount : 0.0f;
}

}  // namespace petloom
