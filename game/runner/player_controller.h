#pragma once
// The runner: carries the character, the cart behind it and the following pet. It
// runs along the road paths handed over by the level, steers by touch, jumps, gets
// stunned and magnetised, dispatches what its contact volumes touch, and moves into
// the endgame land at the end of the track.
#include <functional>
#include <span>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/time/scheduler.h"
#include "engine/tween/tween.h"
#include "game/runner/contact_interfaces.h"
#include "game/runner/level_links.h"

namespace engine {
class Body;
class GameObject;
class SplinePath;
class Volume;
}  // namespace engine

namespace petloom {

class AttachItem;
class BaseInteraction;
class PlayerAnimation;
class PlayerCartController;
class PlayerCartEffect;
class PlayerFollowPath;
class PlayerInput;
class PlayerModelRotateYFollowXPos;
class PlayerMovementXAxis;
class PlayerPetFollowController;
struct PetFollowData;
class PlayerSkins;
class PlayerTweenAnimation;

// The runner's parts, given to it once by the scene builder. Each is a component of
// the runner or of one of its children, so it lives exactly as long as the runner.
struct RunnerParts {
  PlayerCartController& playerCartController;
  PlayerAnimation& playerAnimation;
  PlayerFollowPath& playerCartFollowPath;
  PlayerMovementXAxis& playerMovementXAxis;
  PlayerModelRotateYFollowXPos& playerRotateYFollowXPos;
  PlayerSkins& playerSkins;
  PlayerTweenAnimation& playerTweenAnimation;
  PlayerCartEffect& playerCartEffect;
  engine::GameObject& playerModelTrans;      // the character model
  engine::GameObject& playerPetFollowTrans;  // holder of the following pet
  engine::Volume& cartCollider;              // contact volume on the road
  engine::Volume& endgameCollider;           // contact volume in the endgame land
  engine::Volume& magneticCartCollider;      // enlarged collecting volume, on while magnetised
  engine::Body& cartRigidBody;               // kinematic on the road, simulated in the land
  engine::GameObject& head;                  // where a worn item sits
  // Optional parts: the endgame walk exists only with the land, and a figure may
  // have no default head decoration.
  engine::Component* endgameMovement = nullptr;
  engine::GameObject* defaultAttach = nullptr;
};

class PlayerController : public engine::Component,
                         public LevelRunner,
                         public ICartItemInteracable,
                         public IMoneyInteracable {
 public:
  using Callback = std::function<void()>;

  PlayerController();

  // Takes the runner's parts and hooks the contact volumes. The scene builder calls
  // this once, right after adding the component and before the first frame; every
  // other operation relies on it. A second call is reported and ignored (the volumes
  // would tell each contact twice).
  void Wire(const RunnerParts& parts);
  // The parts it was given, for the things the runner touches, the bot and tests.
  RunnerParts Parts() const;
  // The land's walk, handed over once by the land's builder (the land is built after
  // the runner); until then the runner has none.
  void SetEndgameMovement(engine::Component& walk);
  // The item worn on the head right now, or null.
  AttachItem* CurrentItem() const { return currentItem.get(); }

  // --- the run ---
  void Init(std::span<engine::SplinePath* const> paths, Callback onCompleteModule, Callback onCompleteLevel);
  void Init(const std::vector<engine::SplinePath*>& paths, Callback onCompleteModule,
            Callback onCompleteLevel) override {
    Init(std::span<engine::SplinePath* const>(paths), std::move(onCompleteModule), std::move(onCompleteLevel));
  }
  void AddNewdPath(engine::SplinePath* path) override;
  void StartRun() override;
  void StopRun();
  void StartStun(float stunTime);
  void StopStun();
  void StartMagnetize(float magneticTime);
  void StopMagnetize();
  void DoJump(float moduleJumpCount);
  void StopJump();
  void DoRocking();
  void RemoveAllEffect();
  void DoDeath();

  // --- arrival at the endgame ---
  void PreEndgameAction();
  void DoStablelizeXPos(Callback onComplete);
  void DoMoveToEndgame(engine::GameObject& target, float moveTime, Callback onComplete);
  void StartEndgame();
  void FinishEndgame();

  // --- endgame interactions, in entry order ---
  bool AddInteraction(BaseInteraction* interaction);
  void RemoveInteraction(BaseInteraction* interaction);
  const std::vector<BaseInteraction*>& Interactions() const { return _interactionList; }

  // --- collecting ---
  void OnCollideWithFruit(CartItem& item) override;
  void OnCollideWithMoney(Money& money) override;

  // --- the worn item ---
  void InitAttachItem();
  void RefreshCurrentItem();
  void CheckDefaultAttach();
  // Wears an item picked up on the road; the previous one goes back to its pool.
  void WearAttachItem(AttachItem& item);
  // Empties the cart at once and gives the worn item back.
  void Reset() override;

  // --- the following pet (none until a pet follows the runner) ---
  bool HasPetFollow() const override { return _currentPetFollow.get() != nullptr; }
  PlayerPetFollowController* CurrentPetFollow() const { return _currentPetFollow.get(); }
  void PetDoAttack() override;
  void PetDoMove() override;
  void PetDoIdle() override;
  // Puts the following pet on the cart (its look and attack from its follower data).
  void InitMonsterFollowToCart(PlayerPetFollowController& pet, const PetFollowData& data);

  bool IsStun() const { return _isStun; }
  bool IsJumping() const { return _isJumping; }
  bool IsMagnetize() const { return _isMagnetize; }
  bool IsDead() const { return isDead_; }

  void onEnable() override;
  void onDisable() override;

 private:
  void Dispatch(engine::Volume& other, bool enter);
  void HookVolume(engine::Volume& v);

  std::vector<BaseInteraction*> _interactionList;
  engine::CallHandle _coMagnetize;
  engine::CallHandle _coStun;
  engine::CallHandle coDeath_;
  engine::Tween holderTween_;
  engine::Tween _moveTween;
  bool _isStun = false;
  bool _isJumping = false;
  bool _isMagnetize = false;
  bool isDead_ = false;
  unsigned jumpSerial_ = 0;
  int itemHook_ = 0;
  int attachHook_ = 0;
  bool wired_ = false;

  // Set once by Wire and never none afterwards (see RunnerParts).
  engine::Ref<PlayerCartController> playerCartController;
  engine::Ref<PlayerAnimation> playerAnimation;
  engine::Ref<PlayerFollowPath> playerCartFollowPath;
  engine::Ref<PlayerMovementXAxis> playerMovementXAxis;
  engine::Ref<PlayerModelRotateYFollowXPos> playerRotateYFollowXPos;
  engine::Ref<PlayerSkins> playerSkins;
  engine::Ref<PlayerTweenAnimation> playerTweenAnimation;
  engine::Ref<PlayerCartEffect> playerCartEffect;
  engine::Ref<engine::GameObject> playerModelTrans;
  engine::Ref<engine::GameObject> playerPetFollowTrans;
  engine::Ref<engine::Volume> cartCollider;
  engine::Ref<engine::Volume> endgameCollider;
  engine::Ref<engine::Volume> magneticCartCollider;
  engine::Ref<engine::Body> cartRigidBody;
  engine::Ref<engine::GameObject> head;
  // Optional: none when the part does not exist.
  engine::Ref<engine::Component> endgameMovement;
  engine::Ref<engine::GameObject> defaultAttach;

  // Runtime state: the worn item and the following pet, none until there is one.
  engine::Ref<AttachItem> currentItem;
  engine::Ref<PlayerPetFollowController> _currentPetFollow;
};

}  // namespace petloom
