#pragma once
// The skin screen: a panel that slides in from below with two tabs, character skins
// and attach items, over a fixed grid of slots (SkinSelection).
//   Show():  active, touches blocked, panel at hidePosition, character tab; the panel
//            moves to showPosition over showTime (real time); at the end touches are
//            let through and the screen listens to RefreshAction.
//   Hide():  touches blocked; back to hidePosition over hideTime; at the end it stops
//            listening and deactivates. `onBack` (the main HUD's back handling) runs at
//            the press of the back button, after Hide().
//   Character tab: slot i shows skin i; both page buttons are off.
//   Attach-item tab: slot i shows item selectionIndex + i; pages move by 2 (next while
//            selectionIndex < 4, previous while it is above 0).
//   After each load the slots the player can take (SkinSelection::IsSkinLocking) come
//   first in the grid, in id order, then the rest.
#include <functional>
#include <vector>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/tween/tween.h"
#include "engine/ui/signal.h"

namespace engine {
class Button;
class GameObject;
class RectNode;
class World;
}  // namespace engine

namespace petloom {

class GameConfigsSO;
class SkinSelection;

struct SkinSelectPanelParts {
  engine::RectNode& panel;  // the sliding node
  engine::GameObject& blockPanel;
  engine::Button& nextBtn;
  engine::Button& preBtn;
  engine::GameObject& characterSelected;  // tab markers
  engine::GameObject& skinSelected;
  std::vector<SkinSelection*> selections;  // the grid's slots, in id order
  std::vector<engine::vec2> slotPositions;  // where display place i sits in the grid
  engine::vec2 hidePosition;
  engine::vec2 showPosition;
};

class SkinSelectPanel : public engine::Component {
 public:
  static constexpr int kSlotCount = 10;
  static constexpr int kPageStep = 2;
  static constexpr int kLastPageStart = 4;

  // Every slot refreshes when this runs (a skin or item was taken somewhere).
  static inline engine::Signal<> RefreshAction;

  float showTime = 0.5f;
  float hideTime = 0.5f;
  bool isCharacterTab = true;
  int selectionIndex = 0;  // the id shown in slot 0
  std::function<void()> onBack;

  void Wire(SkinSelectPanelParts parts);

  void Show();
  void Hide();
  void OnRefresh();
  void OnSelect_Character();
  void OnSelect_Skin();
  void OnClick_Next();
  void OnClick_Pre();
  void OnClick_Back();

  bool IsShown() const;
  bool IsMoving() const { return move_.isPlaying(); }
  const std::vector<SkinSelection*>& Selections() const { return selections_; }
  // The slots in their display order (the first is at the grid's first place).
  const std::vector<SkinSelection*>& DisplayOrder() const { return order_; }

  void onDestroy() override;

 private:
  void Load();
  void ShortSelections();
  void Listen(bool on);
  engine::Ref<engine::RectNode> panel_;
  engine::Ref<engine::GameObject> blockPanel_;
  engine::Ref<engine::Button> nextBtn_, preBtn_;
  engine::Ref<engine::GameObject> characterSelected_, skinSelected_;
  std::vector<SkinSelection*> selections_;
  std::vector<SkinSelection*> order_;
  std::vector<engine::vec2> slotPositions_;
  engine::vec2 hidePosition_{0.0f}, showPosition_{0.0f};
  engine::Tween move_;
  int refreshHook_ = 0;
};

// Builds the skin screen (hidden) on its own canvas under `parent`, for the catalogue
// of `config`. The main HUD opens it with Show().
SkinSelectPanel& BuildSkinSelectPanel(engine::World& w, engine::GameObject* parent, const GameConfigsSO& config,
                                      int sortingOrder = 40);

}  // namespace petloom
