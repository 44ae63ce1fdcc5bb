/*
 * Slides the follower list in and out and runs the slots' staggered scaling alongside. Show() and
 * Hide() set the same slot cursor and wait, start the first slot at once and leave the rest to
 * update(). Both replace the one slide tween, whose completion lifts the touch block and joins
 * RefreshAction after a show, or leaves it and deactivates the object after a hide.
 */
#include "game/meta/pet_select_panel.h"

#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/tween/builders.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/ui_tweens.h"
#include "game/data/game_configs_so.h"
#include "game/meta/pet_selection.h"

namespace petloom {

void PetSelectPanel::Connect(Parts parts) {
  panel_.reset(parts.panel);
  block_.reset(parts.blockPanel);
  hidePosition_ = parts.hidePosition;
  showPosition_ = parts.showPosition;
  selections_ = std::move(parts.selections);
  nest_ = std::move(parts.petFollowNest);
}

bool PetSelectPanel::Blocking() const {
  const engine::GameObject* b = block_.get();
  return b && b->activeSelf();
}

void PetSelectPanel::SetBlock(bool on) {
  if (engine::GameObject* b = block_.get()) b->setActive(on);
}

void PetSelectPanel::StopSlotAnimations() {
  for (PetSelection* s : selections_)
    if (engine::GameObject* h = s->Holder()) engine::tw::killTarget(h);
}

void PetSelectPanel::Show() {
  if (!listRead_) {
    _petFollowIndexList = GameConfigsSO::Instance().GetAllPetFollowIndex();
    listRead_ = true;
  }
  // Lets a show that comes during the slide-out take over, and a later Hide() be accepted again.
  hiding_ = false;
  gameObject().setActive(true);
  SetBlock(true);
  StopSlotAnimations();
  for (PetSelection* s : selections_)
    if (engine::GameObject* h = s->Holder()) h->transform().setLocalScale(engine::vec3(0.0f));
  slotsIn_ = true;
  slotNext_ = 0;
  slotWait_ = 0.0f;
  StepSlots(0.0f);
  if (nest_.StartSelectPetFollow) nest_.StartSelectPetFollow();
  slide_.kill();
  engine::RectNode* panel = panel_.get();
  if (!panel) {
    SetBlock(false);
    return;
  }
  panel->anchoredPosition = hidePosition_;
  engine::Ref<PetSelectPanel> self(this);
  slide_ = engine::tw::anchorPos(*panel, showPosition_, showTime).unscaled().onComplete([self] {
    PetSelectPanel* p = self.get();
    if (!p) return;
    p->SetBlock(false);
    // A nonzero hook means the panel is already registered, as when Show() runs again without a
    // Hide(), and a second one would refresh the slots twice.
    if (!p->refreshHook_)
      p->refreshHook_ = RefreshAction.add([self] {
        if (auto* q = self.get()) q->OnRefresh();
      });
  });
}

void PetSelectPanel::Hide() {
  // A repeated call must not restart the slide-out already under way.
  if (!gameObject().activeSelf() || hiding_) return;
  hiding_ = true;
  SetBlock(true);
  StopSlotAnimations();
  slotsIn_ = false;
  slotNext_ = 0;
  slotWait_ = 0.0f;
  StepSlots(0.0f);
  if (nest_.StopSelectPetFollow) nest_.StopSelectPetFollow();
  slide_.kill();
  engine::RectNode* panel = panel_.get();
  engine::Ref<PetSelectPanel> self(this);
  auto done = [self] {
    PetSelectPanel* p = self.get();
    if (!p) return;
    if (p->refreshHook_) RefreshAction.remove(p->refreshHook_);
    p->refreshHook_ = 0;
    p->hiding_ = false;
    p->gameObject().setActive(false);
  };
  if (!panel) {
    done();
    return;
  }
  slide_ = engine::tw::anchorPos(*panel, hidePosition_, hideTime).unscaled().onComplete(done);
}

void PetSelectPanel::onDisable() {
  // Covers a deactivation that did not go through Hide(); after a finished hide the hook is
  // already 0 and nothing is removed twice.
  if (refreshHook_) RefreshAction.remove(refreshHook_);
  refreshHook_ = 0;
}

void PetSelectPanel::StepSlots(float dt) {
  slotWait_ -= dt;
  const int count = static_cast<int>(selections_.size());
  while (slotNext_ < count && slotWait_ <= 0.0f) {
    PetSelection* s = selections_[static_cast<std::size_t>(slotNext_)];
    if (slotsIn_) {
      const std::size_t i = static_cast<std::size_t>(slotNext_);
      s->Init(i < _petFollowIndexList.size() ? _petFollowIndexList[i] : -1);
    }
    if (engine::GameObject* h = s->Holder())
      engine::tw::scale(*h, slotsIn_ ? 1.0f : 0.0f, kSlotScaleTime).ease(engine::Ease::OutQuad).unscaled();
    ++slotNext_;
    // Adding the gap, not setting it, carries a late frame over: with the wait at 0.05, a frame of
    // 0.12 s gives -0.07, so two slots start and the wait ends at 0.03.
    slotWait_ += kSlotGap;
  }
}

void PetSelectPanel::OnRefresh() {
  for (PetSelection* s : selections_) s->OnRefresh();
}

void PetSelectPanel::update() {
  if (slotNext_ < static_cast<int>(selections_.size())) StepSlots(engine::Time::unscaledDeltaTime());
}

}  // namespace petloom
