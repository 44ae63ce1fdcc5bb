/*
 * Presents the two sides before a battle and starts the fight with the chosen line-up. Enabling
 * the screen fills the normal or the pvp panel from the opponent, and each panel slides its bands
 * in when it is enabled itself. Continue swaps the versus panel for the choice panel. Fight hands
 * the chosen ids to the turn base, draws the opponent in pvp, and only then prepares the fight and
 * sets the time scale to 1. It goes through once per screen object, because fought_ is not set
 * back.
 */
#include "game/battle/pokemon_versus_screen.h"

#include "engine/device/rng.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/tween/builders.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "game/battle/battle_exit.h"
#include "game/battle/battle_captions.h"
#include "game/battle/battle_pet_icon.h"
#include "game/pets/pet_follow_look.h"
#include "game/battle/pokemon_canvas.h"
#include "game/battle/pokemon_choose_panel.h"
#include "game/battle/pokemon_gameplay.h"
#include "game/battle/pokemon_turn_base.h"
#include "game/core/singleton_scene_manager.h"
#include "game/data/game_configs_so.h"
#include "game/data/nest_so.h"
#include "game/data/preferences_manager.h"
#include "game/data/trainer_so.h"

namespace petloom {

namespace {
// Child 0 of the legend object stands for this id, so the children have to follow in id order.
constexpr int kFirstLegendaryPet = 32;

float axis(const engine::RectNode& r, bool horizontal) {
  return horizontal ? r.anchoredPosition.x : r.anchoredPosition.y;
}
void setAxis(engine::RectNode& r, bool horizontal, float v) {
  (horizontal ? r.anchoredPosition.x : r.anchoredPosition.y) = v;
}
// The getter and setter hold a plain pointer, so the band has to outlive the tween. Naming the
// band as target is what lets ie_enable stop its slides with killTarget.
engine::Tween slide(engine::RectNode& r, bool horizontal, float to, float seconds) {
  engine::RectNode* p = &r;
  return engine::tw::to([p, horizontal] { return axis(*p, horizontal); },
                        [p, horizontal](float v) { setAxis(*p, horizontal, v); }, to, seconds)
      .unscaled()
      .target(r)
      .key(p);
}
}  // namespace

void PokemonVersusPanel::LoadTier1(const std::string& namee, const engine::Color* iconn) {
  parts_.nameTier1.setText(namee);
  (void)iconn;
}

void PokemonVersusPanel::LoadTier2(const std::string& namee, const engine::Color* iconn, int status, int legend_id) {
  parts_.nameTier2.setText(namee);
  // Status 2 is handled before the colour test below because the screen passes no colour for a
  // legendary pet.
  if (status == 2) {
    if (parts_.trainerObj) parts_.trainerObj->setActive(false);
    if (parts_.petObj) parts_.petObj->setActive(false);
    if (engine::GameObject* legend = parts_.legendObj) {
      legend->setActive(true);
      // Pet id 34 gives child 2 and hides the others. An id of -1 gives -33, which matches no
      // child, so none is shown and legendShown_ stays -1.
      const int child = legend_id - kFirstLegendaryPet;
      legendShown_ = -1;
      for (std::size_t i = 0; i < legend->childCount(); ++i) {
        const bool on = static_cast<int>(i) == child;
        legend->child(i)->setActive(on);
        if (on) legendShown_ = child;
      }
    }
    return;
  }
  // The pvp call passes no colour and ends here with just the name set.
  if (!iconn) return;
  if (parts_.legendObj) parts_.legendObj->setActive(false);
  if (parts_.trainerObj) parts_.trainerObj->setActive(status == 0);
  if (parts_.petObj) parts_.petObj->setActive(status == 1);
  engine::Image* picture = status == 1 ? parts_.petPicture : parts_.opponentPicture;
  if (picture) picture->color = *iconn;
}

void PokemonVersusPanel::ShowPlayerPet(const PetSO* pet) {
  // The pet is tested here because it is dereferenced to find its form.
  if (parts_.playerPicture && parts_.playerLetter && pet)
    ShowPetIcon(*parts_.playerPicture, *parts_.playerLetter, pet, PetFollowFormOf(*pet));
}

void PokemonVersusPanel::ShowWildPet(const PetSO* pet) {
  if (parts_.petPicture && parts_.petLetter) ShowPetIcon(*parts_.petPicture, *parts_.petLetter, pet, 0);
}

void PokemonVersusPanel::onEnable() { ie_enable(); }

void PokemonVersusPanel::ie_enable() {
  const bool h = parts_.horizontal;
  // A band may still be swaying from an earlier showing; that endless tween would write the same
  // coordinate as the new slide.
  engine::tw::killTarget(&parts_.tier_1);
  engine::tw::killTarget(&parts_.tier_2);
  engine::RectNode& a = parts_.tier_1;
  engine::RectNode& b = parts_.tier_2;
  auto seq = engine::tw::sequence();
  // The first band moves from 0.15 to 0.45 seconds and the second from 0.55 to 0.75; after the
  // last pause the sway starts at 1.05.
  seq.appendInterval(0.15f)
      .append(slide(a, h, tier1Pos, 0.3f).ease(engine::Ease::InQuart))
      .appendInterval(0.1f)
      .append(slide(b, h, tier2Pos, 0.2f).ease(engine::Ease::InQuart))
      .appendInterval(0.3f)
      .unscaled()
      .target(gameObject())
      .onComplete([this, h] {
        // Sway for ever: each band a little toward the other and back.
        const float sway = (tier2Pos - tier1Pos) * 0.06f;
        // With the default positions the sway is 46.218 * 0.06, about 2.77, so this band swings
        // between -23.109 and about -20.34 and the other mirrors it, two seconds each way.
        slide(parts_.tier_1, h, tier1Pos + sway, 2.0f).loops(-1, engine::Loop::Yoyo);
        slide(parts_.tier_2, h, tier2Pos - sway, 2.0f).loops(-1, engine::Loop::Yoyo);
      });
}

void PokemonVersusScreen::Init(const Parts& parts) {
  parts_.emplace(parts);
  pvpLineUp_.reserve(PokemonChoosePanel::kPlaces);
}

void PokemonVersusScreen::onEnable() {
  if (!parts_) return;
  parts_->versusPanel.setActive(true);
  parts_->pokemonChoosePanel.gameObject().setActive(false);
  PokemonGameplay& g = parts_->gameplay;
  const BattleOpponent& o = g.TurnBase().Opponent();
  parts_->pokemonVersus.LoadTier1(PlayerNameText(), nullptr);
  parts_->pokemonVersusPvp.LoadTier1(PlayerNameText(), nullptr);
  const PetSO* strongest = g.Config().Pet(g.Config().GetStrongestPokemon());
  parts_->pokemonVersus.ShowPlayerPet(strongest);
  parts_->pokemonVersusPvp.ShowPlayerPet(strongest);
  if (o.pvp) {
    parts_->catchText.setActive(false);
    parts_->readyText.setActive(true);
    parts_->pokemonVersusPvp.LoadTier2(g.GetPvpName(), nullptr, 0, -1);
    parts_->pokemonVersusPvp.gameObject().setActive(true);
    parts_->pokemonVersus.gameObject().setActive(false);
    return;
  }
  // A pet counts as wild only when no nest is set; with a nest, the trainer branch decides.
  if (!o.nest && o.pet) {
    // The address of this local may be passed on because LoadTier2 copies the colour before it
    // returns.
    const engine::Color c = PetBodyColor(o.pet.get());
    parts_->pokemonVersus.LoadTier2(o.pet->petName, &c, 1, -1);
    parts_->pokemonVersus.ShowWildPet(o.pet.get());
    parts_->catchText.setActive(true);
    parts_->readyText.setActive(false);
  } else if (const TrainerSO* t = o.Trainer()) {
    if (t->showTrainer) {
      const engine::Color c = t->clothColor1;
      parts_->pokemonVersus.LoadTier2(t->trainerName, &c, 0, -1);
      parts_->catchText.setActive(false);
      parts_->readyText.setActive(true);
    } else {
      // A trainer who is not shown is represented by the last monster of the line-up.
      const int legend = t->pokemonConfigs.empty() ? -1 : t->pokemonConfigs.back().id;
      parts_->pokemonVersus.LoadTier2(t->trainerName, nullptr, 2, legend);
      parts_->catchText.setActive(true);
      parts_->readyText.setActive(false);
    }
  }
  parts_->pokemonVersus.gameObject().setActive(true);
  parts_->pokemonVersusPvp.gameObject().setActive(false);
}

void PokemonVersusScreen::OnClick_Continue() {
  if (!parts_) return;
  parts_->versusPanel.setActive(false);
  parts_->pokemonChoosePanel.gameObject().setActive(true);
}

void PokemonVersusScreen::OnClick_NoThanks() {
  if (!parts_ || !parts_->exits.TryBegin()) return;
  BattleExit::Unload(SingletonSceneManager::BATTLE_NONE);
}

void PokemonVersusScreen::OnClick_Fight() {
  if (!parts_ || fought_) return;
  const std::vector<int>& chosen = parts_->pokemonChoosePanel.selectedIds();
  // Leaving before fought_ is set lets the player choose and press again. Past this point a second
  // press must do nothing, since it would refill the line-ups and, in pvp, send another enemy.
  if (chosen.empty()) return;
  fought_ = true;
  PokemonGameplay& g = parts_->gameplay;
  g.TurnBase().LoadPlayerData(chosen);
  if (g.TurnBase().Opponent().pvp) {
    g.DrawPvpOpponent(chosen, pvpLineUp_);
    g.TurnBase().LoadEnemyData(pvpLineUp_);
  }
  // Both line-ups have to be in place by now, and time starts to run only after this preparation.
  g.PrepareFight();
  parts_->canvas.ShowIngameScreen();
  engine::Time::setTimeScale(1.0f);
  PreferencesManager::SetChooseMonsterTut(true);
}

}  // namespace petloom
