/*
 * Runs the store, then copies its state to the screen: update ticks first and reads Dialog()
 * afterwards, so a change made by that Tick shows in the same frame. The buttons only call the
 * store; the next update hides the dialog.
 */
#include "game/services/local_store_dialog.h"

#include "engine/device/language.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "game/services/local_store.h"

namespace petloom {

LocalStoreDialog::LocalStoreDialog(Parts parts) : store_(std::move(parts.store)) {
  dialog_.reset(parts.dialog);
  title_.reset(parts.title);
  gives_.reset(parts.gives);
  price_.reset(parts.price);
}

// Defined here, where LocalStore is complete, because the header only forward-declares it and
// unique_ptr must delete it.
LocalStoreDialog::~LocalStoreDialog() = default;

bool LocalStoreDialog::DialogShown() const {
  const engine::GameObject* d = dialog_.get();
  return d && d->activeSelf();
}

void LocalStoreDialog::OnClick_Buy() { store_->PressBuy(); }
void LocalStoreDialog::OnClick_Cancel() { store_->PressCancel(); }

void LocalStoreDialog::update() {
  store_->Tick(engine::Time::unscaledDeltaTime());
  const StoreProduct* asking = store_->Dialog();
  if (asking && asking != shownFor_) {
    // In the language shown when the dialog opens.
    const engine::Language language = engine::currentLanguage();
    const LocalStoreProduct* sold = store_->Sold(asking->id);
    if (engine::Text* t = title_.get()) t->setText(sold ? sold->Title(language) : asking->title);
    if (engine::Text* t = gives_.get()) t->setText(sold ? sold->Gives(language) : asking->description);
    if (engine::Text* t = price_.get()) t->setText(asking->localizedPrice);
  }
  // Becomes null once the dialog closes, so asking for the same product again rewrites the texts.
  shownFor_ = asking;
  if (engine::GameObject* d = dialog_.get(); d && d->activeSelf() != (asking != nullptr)) d->setActive(asking != nullptr);
}

}  // namespace petloom
