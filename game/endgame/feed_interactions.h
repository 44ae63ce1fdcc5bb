#pragma once
// The three feeding areas of a nest, each an area of the land with its display:
//   FeedFoodInteraction: a counter per food kind the step asks for (Meat, Pig, Fish),
//     each showing "<sprite=0>  cur/total" ("<sprite=0>   cur/total" for Fish) or just
//     the icon and a check mark once delivered, and a progress fill of delivered over
//     required (tweened over 0.2 s with an out-back ease when it changes).
//   FeedArmorPieceInteraction / FeedAttackPieceInteraction: one counter
//     "<sprite=0> cur/total" of health or attack pieces, and the same progress fill.
// At the maximum level an area shows its complete image instead and stops taking the
// cart (its contact volume off). The nest that owns them drives them through these calls.
#include <array>
#include <vector>

#include "engine/scene/handle.h"
#include "engine/tween/tween.h"
#include "game/data/item_type_ammount.h"
#include "game/endgame/base_interaction.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Volume;
}  // namespace engine

namespace petloom {

// One kind's counter: its text and check mark, and the numbers it shows.
struct FeedCounter {
  engine::Ref<engine::Text> text;
  engine::Ref<engine::GameObject> tick;  // none for the piece counters
  int current = 0;
  int total = 0;
};

// What the food, health and attack displays share: the complete image, the contact
// volume and the progress fill.
class FeedDisplayInteraction : public BaseInteraction {
 public:
  struct DisplayLinks {
    engine::GameObject* completeImage = nullptr;
    engine::Volume* interactionCollider = nullptr;
    engine::Image* progress = nullptr;
  };
  void ConnectDisplay(const DisplayLinks& links);
  float ShownProgress() const { return lastProgress_; }
  bool ShowsComplete() const;

  void onDestroy() override;

 protected:
  // Complete: the image shown, the volume off. Otherwise the volume on, the image hidden.
  void ShowComplete(bool complete);
  void ShowProgress(int current, int total);
  static void ShowCounter(FeedCounter& c, bool shown);

 private:
  engine::Ref<engine::GameObject> completeImage_;
  engine::Ref<engine::Volume> collider_;
  engine::Ref<engine::Image> progress_;
  engine::Tween progressTween_;
  float lastProgress_ = -1.0f;
};

class FeedFoodInteraction : public FeedDisplayInteraction {
 public:
  // The counters in CartItemType order: Meat, Pig, Fish.
  struct Links {
    engine::Text* fruitText = nullptr;
    engine::Text* pigText = nullptr;
    engine::Text* fishText = nullptr;
    engine::GameObject* fruitTick = nullptr;
    engine::GameObject* pigTick = nullptr;
    engine::GameObject* fishTick = nullptr;
  };
  void Connect(const Links& links);

  void Init(bool hasCompleteFeed, const std::vector<ItemTypeAmmount>& currentFoods,
            const std::vector<ItemTypeAmmount>& foodRequired, CartAction onInteracble, CartAction onLeave);
  void UpdateFoods(const std::vector<ItemTypeAmmount>& currentFoods, const std::vector<ItemTypeAmmount>& foodRequired);
  void UpdateCurrentFruits(int currentFruits) { SetCurrent(0, currentFruits); }
  void UpdateCurrentPigs(int currentPigs) { SetCurrent(1, currentPigs); }
  void UpdateCurrentFish(int currentFishs) { SetCurrent(2, currentFishs); }
  void UpdateTotalFruits(int totalFruits) { SetTotal(0, totalFruits); }
  void UpdateTotalPigs(int totalPigs) { SetTotal(1, totalPigs); }
  void UpdateTotalFish(int totalFish) { SetTotal(2, totalFish); }
  void UpdateProgress();

  const FeedCounter& Counter(CartItemType kind) const;
  bool CounterShown(CartItemType kind) const;
  int GrandTotal() const { return grandTotal_; }

 private:
  void SetCurrent(int i, int v);
  void SetTotal(int i, int v);
  void Refresh(int i);
  std::array<FeedCounter, 3> counters_{};
  int grandTotal_ = 0;
};

// Health (armor) and attack pieces: one counter of the one kind.
class FeedPieceInteraction : public FeedDisplayInteraction {
 public:
  struct Links {
    engine::Text* pieceText = nullptr;  // armorPieceText / attackPieceText
  };
  void Connect(const Links& links);
  const FeedCounter& Counter() const { return counter_; }
  bool CounterShown() const;

 protected:
  explicit FeedPieceInteraction(CartItemType kind) : kind_(kind) {}
  void InitPieces(bool complete, const std::vector<ItemTypeAmmount>& current,
                  const std::vector<ItemTypeAmmount>& required, CartAction onInteracble, CartAction onLeave);
  void UpdatePieces(const std::vector<ItemTypeAmmount>& current, const std::vector<ItemTypeAmmount>& required);
  void SetCurrent(int v);
  void SetTotal(int v);

 public:
  void UpdateProgress();

 private:
  void Refresh();
  CartItemType kind_;
  FeedCounter counter_;
};

class FeedArmorPieceInteraction : public FeedPieceInteraction {
 public:
  FeedArmorPieceInteraction() : FeedPieceInteraction(CartItemType::HealthPiece) {}
  void Init(bool hasCompleteArmor, const std::vector<ItemTypeAmmount>& currentArmorPieces,
            const std::vector<ItemTypeAmmount>& armorPieceRequired, CartAction onInteracble, CartAction onLeave) {
    InitPieces(hasCompleteArmor, currentArmorPieces, armorPieceRequired, std::move(onInteracble), std::move(onLeave));
  }
  void UpdateArmorPieces(const std::vector<ItemTypeAmmount>& currentArmorPieces,
                         const std::vector<ItemTypeAmmount>& armorPieceRequired) {
    UpdatePieces(currentArmorPieces, armorPieceRequired);
  }
  void UpdateCurrentArmorPieces(int currentArmorPieces) { SetCurrent(currentArmorPieces); }
  void UpdateTotalArmorPieces(int totalArmorPieces) { SetTotal(totalArmorPieces); }
};

class FeedAttackPieceInteraction : public FeedPieceInteraction {
 public:
  FeedAttackPieceInteraction() : FeedPieceInteraction(CartItemType::AttackPiece) {}
  void Init(bool hasCompleteAttack, const std::vector<ItemTypeAmmount>& currentAttackPieces,
            const std::vector<ItemTypeAmmount>& attackPieceRequired, CartAction onInteracble, CartAction onLeave) {
    InitPieces(hasCompleteAttack, currentAttackPieces, attackPieceRequired, std::move(onInteracble),
               std::move(onLeave));
  }
  void UpdateAttackPieces(const std::vector<ItemTypeAmmount>& currentAttackPieces,
                          const std::vector<ItemTypeAmmount>& attackPieceRequired) {
    UpdatePieces(currentAttackPieces, attackPieceRequired);
  }
  void UpdateCurrentAttackPieces(int currentAttackPieces) { SetCurrent(currentAttackPieces); }
  void UpdateTotalAttackPieces(int totalAttackPieces) { SetTotal(totalAttackPieces); }
};

// The other areas of a nest: no fields of their own.
class UnlockEggInteraction : public BaseInteraction {};
class FightInteraction : public BaseInteraction {};
class X2FruitInteraction : public BaseInteraction {};

}  // namespace petloom
