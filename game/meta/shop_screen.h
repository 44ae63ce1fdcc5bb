#pragma once
// The shop screen: two tabs (character skins at 1000, eggs from pet 4 on at 2000), a
// grid of ShopSelection slots, and two buy buttons (money, a rewarded advert) that
// start a draw over the tab's locked entries.
//   Show()/Hide(): activate and deactivate the screen. Every activation opens the
//     skin tab, adds OnRefresh to RefreshAction and writes the money; every
//     deactivation removes it.
//   Buy buttons: shown only while the tab has a candidate (a locked entry its grid
//     shows), and hidden while a draw plays. The money button is interactable iff
//     the money covers the price.
//   A purchase is settled at the press (see shop_draw.h): the winner is picked, its
//     unlock and the payment are written, and only then does the draw play: every
//     candidate but the winner lit in turn 0.15 s apart, then the winner's unlock.
//     A second press while a draw plays or an advert is up pays nothing; the advert
//     button comes back when no advert was available or the advert did not reward.
//   Tabs: ignored while a draw plays (a draw runs to its end once started).
// The grid load and the draw run on real time, frame by frame, from update().
#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/signal.h"
#include "game/meta/shop_draw.h"
#include "game/meta/shop_grid_sizes.h"

namespace engine {
class Button;
class GameObject;
class Rng;
class Text;
}  // namespace engine

namespace petloom {

class ShopSelection;

class ShopScreen : public engine::Component {
 public:
  static constexpr float kSlotShowTime = 0.25f;
  static constexpr float kSlotGap = 0.025f;
  static constexpr float kHighlightGap = 0.15f;
  // Frames without an advert on screen after which an advert that never rewarded is
  // taken as closed.
  static constexpr int kAdvertGoneFrames = 3;

  // Refreshes the grid (the skin worn, unlocks); the shown screen listens.
  static inline engine::Signal<> RefreshAction;

  using RewardRequest = std::function<bool(std::function<void()> reward, engine::Ref<engine::GameObject> owner)>;

  struct Parts {
    engine::GameObject* skinSelected = nullptr;  // tab markers
    engine::GameObject* eggsSelected = nullptr;
    engine::GameObject* btns = nullptr;  // the group of the two buy buttons
    engine::Button* buyBtn = nullptr;
    engine::Button* adsBuyBtn = nullptr;
    engine::Text* coinText = nullptr;
    engine::Text* priceText = nullptr;
    std::vector<ShopSelection*> selections;  // the grid, in slot order
    ShopGridSizes grid;                      // the slots each tab uses
    engine::Rng* rng = nullptr;              // the draw's picks; none: the gameplay stream
    RewardRequest showReward;                // none: AdsControllerExtension::ShowReward
    std::function<bool()> advertShowing;     // none: the advert service's full-screen state
  };
  // Once, by the screen's builder.
  void Connect(Parts parts);

  bool IsSkinTab = true;
  int price = kShopSkinPrice;

  void Show();
  void Hide();

  void OnSelect_Skin();
  void OnSelect_Eggs();
  void OnClick_Buy();
  void OnClick_AdsBuy();
  void OnClick_Back() {}
  void OnClick_HomeScreen();
  void OnRefresh();
  // The tab's locked entries that the draw can give (those its grid shows).
  std::vector<int> GetLockedIDs() const { return CandidatesOf(Tab()); }
  std::vector<int> CandidatesOf(ShopTab tab) const;

  ShopTab Tab() const { return IsSkinTab ? ShopTab::Skins : ShopTab::Eggs; }
  bool Drawing() const { return drawing_; }
  bool AdvertPending() const { return adPending_; }
  bool Loading() const { return loadNext_ < loadCount_; }
  bool BuyButtonsShown() const;
  // The last draw settled: what it lights and the winner (-1 before any).
  const ShopDrawPlan& LastDraw() const { return plan_; }
  const std::vector<ShopSelection*>& Selections() const { return selections_; }
  engine::Button* BuyButton() const { return buyBtn_.get(); }
  engine::Button* AdsBuyButton() const { return adsBuyBtn_.get(); }

  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  void SelectTab(bool skin);
  void LoadGrid();
  void StepLoad(float dt);
  void StepDraw(float dt);
  void StepAdvert();
  // Settles a purchase at `cost` (0 after an advert) and starts playing it.
  bool StartDraw(int cost);
  void FinishDraw();
  void ShowButtons(bool on);
  void UpdateMoney();
  void SetSlotsSelectable(bool on);
  ShopSelection* SlotOf(int id) const;
  int SlotsShown() const { return SlotsOf(Tab()); }
  int SlotsOf(ShopTab tab) const;

  engine::Ref<engine::GameObject> skinSelected_, eggsSelected_, btns_;
  engine::Ref<engine::Button> buyBtn_, adsBuyBtn_;
  engine::Ref<engine::Text> coinText_, priceText_;
  std::vector<ShopSelection*> selections_;
  ShopGridSizes grid_;
  engine::Rng* rng_ = nullptr;
  RewardRequest showReward_;
  std::function<bool()> advertShowing_;
  int refreshHook_ = 0;

  // The grid load: the next slot to show and the time until it shows.
  int loadNext_ = 0;
  int loadCount_ = 0;
  float loadWait_ = 0.0f;
  // The draw being played.
  bool drawing_ = false;
  ShopDrawPlan plan_;
  std::size_t drawStep_ = 0;
  float drawWait_ = 0.0f;
  // A rewarded advert asked for and not yet answered.
  bool adPending_ = false;
  int adGoneFrames_ = 0;
};

}  // namespace petloom
