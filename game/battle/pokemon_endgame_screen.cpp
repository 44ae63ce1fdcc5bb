/*
 * Closes a battle: shows the panel that fits the result, pays the coins, offers the revive and
 * leaves the scene. ShowEndgame switches a panel on, and the win and lose panels fill themselves
 * in onEnable. A button that leaves first takes the shared exits guard with TryBegin, then pays or
 * unloads, mostly from an advert's callback. When a rewarded advert cannot be shown, Cancel gives
 * the guard back so another exit can be used. Callbacks that touch a panel hold a Ref to it and do
 * nothing if it is gone by then.
 */
#include "game/battle/pokemon_endgame_screen.h"

#include <fmt/format.h>

#include "engine/anim/animator.h"
#include "engine/device/rng.h"
#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/mission_daily_so.h"
#include "game/battle/battle_exit.h"
#include "game/battle/battle_pet_icon.h"
#include "game/battle/battle_text_icons.h"
#include "game/data/pet_so.h"
#include "game/pets/pet_follow_look.h"
#include "game/battle/battle_rules.h"
#include "game/battle/pokemon_effect_pool.h"
#include "game/battle/pokemon_fake_leaderboard.h"
#include "game/battle/pokemon_gameplay.h"
#include "game/battle/pokemon_turn_base.h"
#include "game/core/behaviour_extension.h"
#include "game/core/singleton_scene_manager.h"
#include "game/data/game_configs_so.h"
#include "game/data/preferences_manager.h"
#include "game/data/trainer_so.h"
#include "game/data/wallet.h"
#include "game/services/ads_controller_extension.h"
#include "game/services/analytics_manager.h"

namespace petloom {

namespace {
// Fixed payouts of the end screen's own claim buttons; the win panel pays from its totalCoin
// instead.
constexpr int kClaimCoins = 100;
constexpr int kPvpClaimCoins = 300;
constexpr int kPvpAdsCoins = 600;
// " <sprite=N>" and the largest int fit with room to spare.
constexpr std::size_t kRewardTextRoom = 40;

// Starts the title at 1.3 times its size and bounces it down to 1 in 0.4 s of unscaled time, so a
// changed game speed does not affect it.
void popTitle(engine::GameObject& title) {
  title.transform().setLocalScale(engine::vec3(1.3f));
  engine::tw::scale(title, 1.0f, 0.4f).ease(engine::Ease::OutBounce).unscaled();
}
bool nestBattle(const PokemonGameplay& g) { return g.TurnBase().Opponent().IsTrainer(); }
}  // namespace

// ---- win panel ----

void PokemonWinPanel::Init(const Parts& parts) {
  parts_.emplace(parts);
  // Room for the longest reward texts now, so opening the screen allocates nothing.
  for (engine::Text* t : {&parts_->coinText, &parts_->coinText2, &parts_->totalCoinText}) t->text.reserve(kRewardTextRoom);
  // The spinner's events are heard from the start, so opening the panel hooks nothing.
  HookSpinner();
}

// A nonzero handler_ means the hook is in place, so the calls from both Init and onEnable leave
// one listener. Needs parts_ to be set.
void PokemonWinPanel::HookSpinner() {
  if (!handler_)
    handler_ = parts_->spinAnim.onEvent([this](std::string_view fn, int arg) {
      if (fn == "OnSpin_Event") OnSpin_Event(arg);
    });
}

void PokemonWinPanel::onEnable() {
  if (!parts_) return;
  AnalyticsManager::LogEvent(nestBattle(parts_->gameplay) ? "Win_Battle_Trainer" : "Win_Battle_Pet");
  if (nestBattle(parts_->gameplay)) MissionDailySO::Instance().UpdateMission(MissionDailySO::WIN_TRAINER, 1);
  // The same counter decides the path in OnClick_AdsClaim, so the button shown and what a press
  // does agree.
  const bool free = PreferencesManager::FreeSpinCount() <= 0;
  parts_->freeBtn.setActive(free);
  parts_->adsBtn.setActive(!free);
  HookSpinner();
  parts_->spinAnim.speed = 1.0f;
  // Puts the factor back to 1 and writes both coin texts, so they are right before the spinner
  // sends its first event.
  OnSpin_Event(1);
  char digits[16];
  const auto end = fmt::format_to_n(digits, sizeof digits, "{}", totalCoin);
  parts_->totalCoinText.setText(std::string_view(digits, end.size < sizeof digits ? end.size : sizeof digits));
  popTitle(parts_->title);
  parts_->claimBtn.setActive(false);
  // The plain claim appears 3 s of real time after the panel opens; until then the multiplied
  // claim is the one on offer.
  BehaviourExtension::CallWithDelayRealTime(*this, 3.0f, [this] { parts_->claimBtn.setActive(true); });
}

// Keeps the factor for a later claim and shows what it would pay: 200 coins with xn = 3 show 600.
// The product saturates instead of overflowing. format_to_n reports the full length even when it
// cuts, hence the clamp before the view is made.
void PokemonWinPanel::OnSpin_Event(int xn) {
  xN = xn;
  char buf[kRewardTextRoom];
  const auto end = fmt::format_to_n(buf, sizeof buf, " <sprite={}>{}", kCoinIconSprite, Wallet::SaturatingMultiply(totalCoin, xN));
  const std::string_view s(buf, end.size < sizeof buf ? end.size : sizeof buf);
  parts_->coinText.setText(s);
  parts_->coinText2.setText(s);
}

// Pays first, then unloads with the win result. afterReward picks how the coins are granted, and
// is true for the free multiplied claim too.
void PokemonWinPanel::Finish(int coins, bool afterReward) {
  if (afterReward)
    grantAfterReward(coins);
  else
    PayBattleCoins(coins);
  BattleExit::Unload(SingletonSceneManager::BATTLE_WIN);
}

// The guard is taken before the advert starts, so a second press while it runs cannot pay twice.
void PokemonWinPanel::OnClick_Claim() {
  if (!parts_ || !parts_->exits.TryBegin()) return;
  engine::Ref<PokemonWinPanel> self(this);
  AdsControllerExtension::ShowInter([self] {
    if (PokemonWinPanel* p = self.get()) p->Finish(p->totalCoin, false);
  });
}

// Two ways to the multiplied claim. With a count of 0 it is free: the count goes to 1 and the
// coins are paid at once. From then on a rewarded advert comes first, and its callback pays.
void PokemonWinPanel::OnClick_AdsClaim() {
  if (!parts_ || !parts_->exits.TryBegin()) return;
  if (PreferencesManager::FreeSpinCount() > 0) {
    // The spinner's factor at the press is the one paid.
    const int coins = Wallet::SaturatingMultiply(totalCoin, xN);
    engine::Ref<PokemonWinPanel> self(this);
    const bool shown = AdsControllerExtension::ShowReward(
        [self, coins] {
          if (PokemonWinPanel* p = self.get()) {
            AnalyticsManager::LogEvent("XX_Battle");
            p->parts_->spinAnim.speed = 0.0f;
            p->Finish(coins, true);
          }
        },
        engine::Ref<engine::GameObject>(&gameObject()));
    // No advert, no payout: the exits open again so the plain claim still works, and this button
    // is switched off.
    if (!shown) {
      rewardUnavailable_ = true;
      parts_->exits.Cancel();
      if (auto* b = parts_->adsBtn.getComponent<engine::Button>()) b->interactable = false;
    }
    return;
  }
  PreferencesManager::SetFreeSpinCount(Wallet::SaturatingAdd(PreferencesManager::FreeSpinCount(), 1));
  parts_->spinAnim.speed = 0.0f;
  Finish(Wallet::SaturatingMultiply(totalCoin, xN), true);
}

// ---- lose panel ----

void PokemonLosePanel::Init(const Parts& parts) { parts_.emplace(parts); }

bool PokemonLosePanel::OfferShown() const { return parts_ && parts_->reviveObj.activeSelf(); }

// Resets the revive button and its notice on each opening, since the panel can be shown again
// after a revive. Without a revive left, the offer is hidden and no countdown starts.
void PokemonLosePanel::onEnable() {
  if (!parts_) return;
  AnalyticsManager::LogEvent(nestBattle(parts_->gameplay) ? "Lose_Battle_Trainer" : "Lose_Battle_Pet");
  popTitle(parts_->title);
  rewardUnavailable_ = false;
  parts_->reviveButton.interactable = true;
  if (!parts_->gameplay.canRevive) {
    parts_->reviveObj.setActive(false);
    return;
  }
  parts_->reviveObj.setActive(true);
  const GameConfigsSO& cfg = parts_->gameplay.Config();
  reviveID = cfg.GetStrongestPokemon();
  const PetSO* revivePet = cfg.Pet(reviveID);
  ShowPetIcon(parts_->reviceIcon, parts_->reviveLetter, revivePet, revivePet ? PetFollowFormOf(*revivePet) : 0);
  engine::Image* ring = &parts_->countdownIcon;
  ring->setFillAmount(1.0f);
  // Stops a countdown left from an earlier opening, which could otherwise move the ring too and
  // hide the new offer early.
  engine::tw::killTarget(ring);
  // The ring empties evenly over 5 s, so 0.6 of it is left after 2 s. Reaching zero hides the
  // offer.
  engine::tw::to([ring] { return ring->fillAmount; }, [ring](float f) { ring->setFillAmount(f); }, 0.0f, 5.0f)
      .ease(engine::Ease::Linear)
      .target(*this)
      .key(ring)
      .onComplete([this] { parts_->reviveObj.setActive(false); });
}

// canRevive is checked again because the advert ends well after the press. Whether the offer is
// still visible is not checked, so a countdown that ran out during the advert does not cost the
// player the revive.
void PokemonLosePanel::GrantRevive() {
  if (!parts_ || !parts_->gameplay.canRevive) return;
  AnalyticsManager::LogEvent("Revive_Battle");
  engine::tw::killTarget(&parts_->countdownIcon);
  parts_->reviveObj.setActive(false);
  parts_->gameplay.Revive(reviveID);
}

// The exits guard is looked at but not taken, since a revive goes on with the battle. Switching
// the button off before the advert stops a second request; onEnable switches it on again.
void PokemonLosePanel::OnClick_Revive() {
  if (!parts_ || !OfferShown() || parts_->exits.Begun() || !parts_->reviveButton.interactable) return;
  parts_->reviveButton.interactable = false;
  engine::Ref<PokemonLosePanel> self(this);
  const bool shown = AdsControllerExtension::ShowReward(
      [self] {
        if (PokemonLosePanel* p = self.get()) p->GrantRevive();
      },
      engine::Ref<engine::GameObject>(&gameObject()));
  if (!shown) rewardUnavailable_ = true;
}

void PokemonLosePanel::OnClick_Home() {
  if (!parts_ || !parts_->exits.TryBegin()) return;
  AdsControllerExtension::ShowInter([] { BattleExit::Unload(SingletonSceneManager::BATTLE_LOSE); });
}

void PokemonLosePanel::OnClick_Replay() {
  if (!parts_ || !parts_->exits.TryBegin()) return;
  AdsControllerExtension::ShowInter([] { BattleExit::Reload(); });
}

// ---- end screen ----

void PokemonEndgameScreen::Init(const Parts& parts) { parts_.emplace(parts); }

// Both panels go off first, so switching one on at the end is a real change and runs its onEnable,
// even if it was left open earlier.
void PokemonEndgameScreen::ShowEndgame(bool win) {
  if (!parts_) return;
  PokemonGameplay& g = parts_->gameplay;
  parts_->winPanel.setActive(false);
  parts_->losePanel.setActive(false);
  if (win)
    g.Effects().PlayWinBattleSound();
  else
    g.Effects().PlayLoseBattleSound();
  engine::Image* bg = &parts_->bg;
  bg->color.a = 0.0f;
  // Fades the backdrop from clear to half opacity in 1 s.
  engine::tw::to([bg] { return bg->color.a; }, [bg](float a) { bg->color.a = a; }, 0.5f, 1.0f).target(*this).key(bg);
  const BattleOpponent& o = g.TurnBase().Opponent();
  if (!o.pvp)
    if (const TrainerSO* t = o.Trainer())
    {
      // Put together on the stack: the event name is all the end screen would allocate.
      char name[160];
      const auto r = fmt::format_to_n(name, sizeof name, "{}{}_{}", win ? "Win_Battle_Trainer_ID_" : "Lose_Battle_Trainer_ID_",
                                      t->id, t->trainerName);
      // Logged besides the panel's general event. A name longer than the buffer is cut to 160
      // bytes.
      AnalyticsManager::LogEvent(std::string_view(name, r.size < sizeof name ? r.size : sizeof name));
    }
  if (o.pvp) {
    parts_->winPvpPanel.setActive(win);
    parts_->losePvpPanel.setActive(!win);
    PokemonFakeLeaderboard& board = parts_->pokemonFakeLeaderboard;
    board.gameObject().setActive(true);
    // The size of the move is drawn once; the result then decides whether the board goes up or
    // down by it.
    const int move = RankingMove(win, engine::Rng::gameplay());
    if (win)
      board.UpRank(move);
    else
      board.DownRank(move);
    return;
  }
  parts_->winPvpPanel.setActive(false);
  parts_->losePvpPanel.setActive(false);
  parts_->pokemonFakeLeaderboard.gameObject().setActive(false);
  // Comes last: the panel switched on here fills itself and logs its own event.
  parts_->winPanel.setActive(win);
  parts_->losePanel.setActive(!win);
}

void PokemonEndgameScreen::OnClick_HomePvp() {
  if (!parts_ || !parts_->exits.TryBegin()) return;
  AdsControllerExtension::ShowInter([] { BattleExit::Unload(SingletonSceneManager::BATTLE_NONE); });
}

// The callback uses nothing of this screen, so it needs no Ref. If the advert cannot be shown, the
// exits open again and the plain pvp claim stays possible.
void PokemonEndgameScreen::OnClick_AdsPvp() {
  if (!parts_ || !parts_->exits.TryBegin()) return;
  const bool shown = AdsControllerExtension::ShowReward(
      [] {
        grantAfterReward(kPvpAdsCoins);
        BattleExit::Unload(SingletonSceneManager::BATTLE_NONE);
      },
      engine::Ref<engine::GameObject>(&gameObject()));
  if (!shown) {
    rewardUnavailable_ = true;
    parts_->exits.Cancel();
  }
}

// The coins are paid in the advert's callback, just before the unload, not at the press.
void PokemonEndgameScreen::OnClick_Claim() {
  if (!parts_ || !parts_->exits.TryBegin()) return;
  AdsControllerExtension::ShowInter([] {
    PayBattleCoins(kClaimCoins);
    BattleExit::Unload(SingletonSceneManager::BATTLE_NONE);
  });
}

// Pays 300, half of what the rewarded pvp claim gives.
void PokemonEndgameScreen::OnClick_ClaimPvp() {
  if (!parts_ || !parts_->exits.TryBegin()) return;
  AdsControllerExtension::ShowInter([] {
    PayBattleCoins(kPvpClaimCoins);
    BattleExit::Unload(SingletonSceneManager::BATTLE_NONE);
  });
}

}  // namespace petloom
