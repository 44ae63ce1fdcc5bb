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

class PlayerController : public engine::Component,
                         public LevelRunner,
                         public ICartItemInteracable,
                         public IMoneyInteracable {
 public:
  using Callback = std::function<void()>;

  engine::Ref<PlayerCartController> playerCartController;
  engine::Ref<PlayerAnimation> playerAnimation;
  engine::Ref<PlayerFollowPath> playerCartFollowPath;
  engine::Ref<PlayerMovementXAxis> playerMovementXAxis;
  engine::Ref<PlayerModelRotateYFollowXPos> playerRotateYFollowXPos;
  engine::Ref<engine::Component> endgameMovement;  // the endgame walk, when the land exists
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
  engine::Ref<engine::GameObject> defaultAttach;
  engine::Ref<AttachItem> currentItem;

  PlayerController();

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
  void PetDoAttack() override;
  void PetDoMove() override;
  void PetDoIdle() override;
  // Puts the following pet on the cart (its look and attack from its follower data).
  void InitMonsterFollowToCart(PlayerPetFollowController& pet, const PetFollowData& data);

  bool IsStun() const { return _isStun; }
  bool IsJumping() const { return _isJumping; }
  bool IsMagnetize() const { return _isMagnetize; }
  bool IsDead() const { return _isDead; }

  void awake() override;
  void start() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void Dispatch(engine::Volume& other, bool enter);
  void EnsureHooks();
  void HookVolume(engine::Volume* v);
  static void Vibrate(int milliseconds);

  std::vector<BaseInteraction*> _interactionList;
  engine::CallHandle _coMagnetize;
  engine::CallHandle _coStun;
  engine::CallHandle _coDeath;
  engine::Tween _holderTween;
  engine::Tween _moveTween;
  bool _isStun = false;
  bool _isJumping = false;
  bool _isMagnetize = false;
  bool _isDead = false;
  unsigned jumpSerial_ = 0;
  int itemHook_ = 0;
  int attachHook_ = 0;
  engine::Volume* hookedCart_ = nullptr;
  engine::Volume* hookedEndgame_ = nullptr;

 private:
  engine::Ref<PlayerPetFollowController> _currentPetFollow;
};

}  // namespace petloom
