#pragma once
// The arena's screen controls. Start raises onButtonStartEvent (Start); retry and the
// claims raise onReInitEvent (ReInit), which sets the arena up again. A result shows
// its panel ARENA_ENDGAME_DELAY_PANEL seconds after it is decided; the first result of
// a fight stands, a later one is ignored until the next Init.
// A win draws its egg (eggCollectedIndex, DrawArenaEgg: -1 for none) and throws the
// confetti. Claims, each paid once:
//   plain: an interstitial, then Coin + 100;
//   multiplied: a rewarded advert, then Coin + the wheel's value x 100 (durable);
//   an advert that does not reward leaves the panel as it was.
// Both claim buttons go non-interactable at a press, and a press while a claim is on
// its way does nothing. A claim grants the egg's pet, then clears the egg.
// Listens to AutoArenaEvent while enabled: Win, Lose, ReInit (Init).
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/time/scheduler.h"
#include "game/core/event_listener.h"
#include "game/core/game_events.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace petloom {

class CompletePanel;
class GameConfigsSO;

class AutoArenaHUDController : public engine::Component, public EventListener<AutoArenaEvent> {
 public:
  static constexpr int CLAIM_MONEY = 100;

  struct Parts {
    CompletePanel& winPanel;
    engine::GameObject& losePanel;
    engine::Button& claimButton;
    engine::Button& claimX3Button;
    engine::Button& retryButton;
    GameConfigsSO& configs;
    engine::GameObject* eggShown = nullptr;  // the egg on the win panel
    engine::GameObject* confetti = nullptr;  // thrown at a win
  };
  void Wire(const Parts& parts);

  AutoArenaEvent onButtonStartEvent;
  AutoArenaEvent onReInitEvent;
  AudioAutoArenaEvent soundWin = AudioAutoArenaEvent::Win;
  AudioAutoArenaEvent soundLose = AudioAutoArenaEvent::Lose;
  // The egg won by the last fight: a locked pet's index, -1 for none.
  static int eggCollectedIndex;

  void Init();
  void OnStartGame() {}
  void OnPlayerWin();
  void OnPlayerLose();
  void OnEvent(AutoArenaEvent e) override;

  void OnButtonStart();
  void OnButtonRetry();
  void OnButtonWinClaim();
  void OnButtonWinClaimX3();

  bool ClaimPending() const { return claimPending_; }

  void start() override { Init(); }
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void SetClaimsInteractable(bool on);
  void PayClaim(int amount, bool durable);
  void ShowPanel(engine::GameObject* panel);

  engine::Ref<CompletePanel> winPanel_;
  engine::Ref<engine::GameObject> losePanel_, eggShown_, confetti_;
  engine::Ref<engine::Button> claim_, claimX3_, retry_;
  GameConfigsSO* configs_ = nullptr;
  engine::CallHandle panelCall_;
  int hooks_[3] = {0, 0, 0};
  bool resultDecided_ = false;
  bool claimPending_ = false;
  unsigned serial_ = 0;  // bumped at each Init: a late advert of an old result pays nothing
};

}  // namespace petloom
