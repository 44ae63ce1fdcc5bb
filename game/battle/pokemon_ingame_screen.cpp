/*
 * Runs the panels of a battle and turns presses into attacks, line-up choices and the exit. Init
 * stocks the store with hidden cards; the first enable after it binds one to each pet of the
 * player, lays the row out, starts the enemy panel and schedules the first turn. The attack panel
 * opens and closes with delays, so its show, hide and forced hide share two call handles and
 * cancel each other's waiting calls. An attack press counts only while the panel is up, the bar
 * runs and no attack is live.
 */
#include "game/battle/pokemon_ingame_screen.h"

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_node.h"
#include "game/data/mission_daily_so.h"
#include "game/battle/battle_exit.h"
#include "game/battle/object_pool.h"
#include "game/battle/pokemon_effect_pool.h"
#include "game/battle/pokemon_choose_panel.h"
#include "game/battle/pokemon_enemy_panel.h"
#include "game/battle/pokemon_gameplay.h"
#include "game/battle/pokemon_selection_gui.h"
#include "game/battle/pokemon_tick_frame.h"
#include "game/battle/pokemon_turn_base.h"
#include "game/core/behaviour_extension.h"
#include "game/core/singleton_scene_manager.h"
#include "game/data/preferences_manager.h"
#include "game/services/ads_controller_extension.h"
#include "game/services/analytics_manager.h"

namespace petloom {

void PokemonIngameScreen::Init(const Parts& parts) {
  parts_.emplace(parts);
  // A card for each place of the line-up is made with the scene and waits in the store;
  // opening the screen binds them to the pets sent to the fight.
  selections_.reserve(PokemonChoosePanel::kPlaces);
  for (int i = 0; i < PokemonChoosePanel::kPlaces; ++i) {
    PokemonSelectionGUI& card = MakeSelectionCard(gameObject().world(), parts.selectionTransform, *this);
    card.gameObject().setActive(false);
    parts.objectPool.Set(card);
  }
}

void PokemonIngameScreen::onEnable() {
  // made_ lets the set-up run once: a second enable would otherwise take more cards and queue
  // another first turn. An enable before Init leaves made_ false, so a later one can still do the
  // work.
  if (!parts_ || made_) return;
  made_ = true;
  for (const auto& c : parts_->gameplay.TurnBase().playerIds) {
    PokemonSelectionGUI* card = parts_->objectPool.Get<PokemonSelectionGUI>();
    if (!card) {
      engine::Log::warnf("PokemonIngameScreen: the line-up has more pets than the {} cards made with the scene; "
                         "one is made now",
                         PokemonChoosePanel::kPlaces);
      card = &MakeSelectionCard(gameObject().world(), parts_->selectionTransform, *this);
    }
    card->gameObject().setActive(true);
    card->Show(c.id);
    selections_.push_back(card);
  }
  // Lay the row out centred.
  const float step = 200.0f;
  // The row is centred on 0: three cards give left = -200 and x positions of -200, 0 and 200.
  // Testing for an empty row keeps the unsigned size() - 1 from wrapping round.
  const float left = -step * 0.5f * static_cast<float>(selections_.size() > 0 ? selections_.size() - 1 : 0);
  for (std::size_t i = 0; i < selections_.size(); ++i)
    if (auto* r = selections_[i]->gameObject().getComponent<engine::RectNode>())
      r->anchoredPosition = engine::vec2(left + step * static_cast<float>(i), 0.0f);
  parts_->pokemonEnemyPanel.Begin();
  // After 5 s the player's turn asks for the first monster (or ends a battle with none).
  BehaviourExtension::CallWithDelayTime(*this, 5.0f, [this] { parts_->gameplay.TryNextTurn(); });
}

// Activates the panel, then bounces it from y = -300 to 400 in 0.75 s. A panel without a RectNode
// is activated but not moved.
void PokemonIngameScreen::SlideUp(engine::GameObject& panel) {
  auto* r = panel.getComponent<engine::RectNode>();
  panel.setActive(true);
  if (!r) return;
  r->anchoredPosition = engine::vec2(0.0f, -300.0f);
  // The tween below is keyed by r, so reopening a panel in mid-slide drops the earlier tween
  // instead of leaving two writing the same y.
  engine::tw::killTarget(r);
  engine::tw::to([r] { return r->anchoredPosition.y; }, [r](float y) { r->anchoredPosition.y = y; }, 400.0f, 0.75f)
      .ease(engine::Ease::OutBounce)
      .target(panel)
      .key(r);
}

void PokemonIngameScreen::ShowWaitPanel() {
  if (parts_) parts_->waitPanel.setActive(true);
}
void PokemonIngameScreen::HideWaitPanel() {
  if (parts_) parts_->waitPanel.setActive(false);
}

void PokemonIngameScreen::OnRevived() {
  if (!parts_) return;
  // The forced hide also drops the delayed calls, so a bar start still waiting from before the
  // revival cannot fire afterwards.
  ForceHideAttackPanel();
  HideSelectionPanel();
}

void PokemonIngameScreen::ShowAttackPanel() {
  if (!parts_) return;
  const bool free = PreferencesManager::HasTutX3Damage();
  parts_->freeBtn.setActive(free);
  parts_->adsBtn.setActive(!free);
  rewardUnavailable_ = false;
  parts_->specialButton.interactable = true;
  // A hide left from the previous attack may still be waiting out its 0.7 s; it would switch off
  // the panel that opens here.
  BehaviourExtension::Cancel(attackHideCall_);
  BehaviourExtension::Cancel(attackShowCall_);
  SlideUp(parts_->attackPanel);
  // The bar starts after the 0.75 s slide has ended. While it stands still AttackButtonsShown is
  // false, so presses during the slide do nothing.
  attackShowCall_ = BehaviourExtension::CallWithDelayTime(*this, 1.0f, [this] { parts_->pokemonTickFrame.OnPlayAndShow(); });
}

void PokemonIngameScreen::HideAttackPanel() {
  if (!parts_ || !parts_->attackPanel.activeSelf()) return;
  // A bar start still waiting would set the bar running on a panel that is about to close.
  BehaviourExtension::Cancel(attackShowCall_);
  parts_->pokemonTickFrame.OnPauseAndHide();
  // The panel stays up long enough for the 0.2 s pop of the chosen element, which OnPauseAndHide
  // has just started.
  attackHideCall_ = BehaviourExtension::CallWithDelayTime(*this, 0.7f, [this] { parts_->attackPanel.setActive(false); });
}

// Closes the panel at once, with no 0.7 s stay, and leaves neither delayed call waiting.
void PokemonIngameScreen::ForceHideAttackPanel() {
  if (!parts_) return;
  BehaviourExtension::Cancel(attackShowCall_);
  BehaviourExtension::Cancel(attackHideCall_);
  parts_->pokemonTickFrame.OnPauseAndHide();
  parts_->attackPanel.setActive(false);
}

void PokemonIngameScreen::ShowSelectionPanel() {
  if (parts_) SlideUp(parts_->selectionPanel);
}
void PokemonIngameScreen::HideSelectionPanel() {
  if (parts_) parts_->selectionPanel.setActive(false);
}

bool PokemonIngameScreen::AttackPanelUp() const { return parts_ && parts_->attackPanel.activeInHierarchy(); }
// An active panel is not enough: it is also active while sliding in and during the delay before it
// hides, when the bar is stopped.
bool PokemonIngameScreen::AttackButtonsShown() const {
  return AttackPanelUp() && parts_->pokemonTickFrame.Playing();
}
bool PokemonIngameScreen::SelectionPanelUp() const { return parts_ && parts_->selectionPanel.activeInHierarchy(); }

void PokemonIngameScreen::SetPokemonToFail(int id) {
  if (PokemonSelectionGUI* c = GetSelection(id)) c->SetFail(true);
}

// Gives null when no card holds the id; if two cards held the same one, the first in the row would
// be found.
PokemonSelectionGUI* PokemonIngameScreen::GetSelection(int id) const {
  for (PokemonSelectionGUI* c : selections_)
    if (c->id == id) return c;
  return nullptr;
}

// A card stops counting once its monster is sent in, because SendIn sets the used mark then and
// not when the monster falls.
bool PokemonIngameScreen::HasPokemon() const {
  for (PokemonSelectionGUI* c : selections_)
    if (c->Alive()) return true;
  return false;
}

void PokemonIngameScreen::SendIn(PokemonSelectionGUI& card) {
  // Only while the panel asks for a monster: a second press cannot send a second one.
  if (!SelectionPanelUp()) return;
  HideSelectionPanel();
  // Marked before the turn code runs, so a HasPokemon call made from there no longer counts this
  // card.
  card.SetFail(true);
  parts_->gameplay.TurnBase().TryNextPlayerPokemon(card.id);
}

void PokemonIngameScreen::OnClick_Attack() {
  if (!AttackButtonsShown() || parts_->gameplay.AttackLive()) return;
  parts_->gameplay.Effects().PlayAttackSound();
  // The bar writes damageBonus at each element it passes, so this reads the one lit at the press;
  // exactly 2 picks the ranged attack.
  if (parts_->gameplay.damageBonus == 2.0f)
    parts_->gameplay.SetRangeAttack(1.0f);
  else
    parts_->gameplay.SetNormalAttack();
}

void PokemonIngameScreen::SpecialAttack() {
  PokemonGameplay& g = parts_->gameplay;
  // Checked again here because the advert's reward can arrive long after the press, when the turn
  // or the battle may be over.
  if (g.AttackLive() || !g.isPlayerTurn || g.Result() != PokemonGameplay::Outcome::Running) return;
  // The bar must stop before the bonus is set: another tick would replace the 3 with its own
  // timing value.
  ForceHideAttackPanel();
  g.damageBonus = 3.0f;
  g.SetRangeAttack(2.0f);
  MissionDailySO::Instance().UpdateMission(MissionDailySO::X3_ATTACK, 1);
}

void PokemonIngameScreen::OnClick_SpecialAttack() {
  // One attack at a time: not while one is live or before the bar runs.
  if (!AttackButtonsShown() || parts_->gameplay.AttackLive()) return;
  if (PreferencesManager::HasTutX3Damage()) {
    // The free use is spent here, so the next ShowAttackPanel shows the advert face.
    PreferencesManager::SetHasTutX3Damage(false);
    SpecialAttack();
    return;
  }
  // Stays disabled until ShowAttackPanel enables it again, so one opening of the panel asks for
  // one advert at most.
  parts_->specialButton.interactable = false;
  // The screen may be destroyed while the advert plays; the reference then yields null and the
  // reward callback does nothing.
  engine::Ref<PokemonIngameScreen> self(this);
  const bool shown = AdsControllerExtension::ShowReward(
      [self] {
        if (PokemonIngameScreen* s = self.get()) {
          AnalyticsManager::LogEvent("X3_Damage");
          s->SpecialAttack();
        }
      },
      engine::Ref<engine::GameObject>(&gameObject()));
  if (!shown) {
    // No advert ready: the button stays, marked unavailable.
    rewardUnavailable_ = true;
  }
}

void PokemonIngameScreen::OnClick_Home() {
  // A refused TryBegin ends the press before an advert is requested. The callback below captures
  // nothing, so it does not depend on this screen still existing.
  if (!parts_->exits.TryBegin()) return;
  AdsControllerExtension::ShowInter([] { BattleExit::Unload(SingletonSceneManager::BATTLE_NONE); });
}

}  // namespace petloom
