#pragma once
// The local store's face and clock: each frame it runs the store on real time (so a
// purchase goes on while the game is paused) and shows the confirmation dialog while
// the store asks: the product's title and what it gives, in the language shown when it
// opens (English where the store has no text in it), and its price, with Buy and
// Cancel. Buy and Cancel go straight to the store, which ignores a second press.
// Per frame it allocates nothing (the texts are written only when the dialog opens).
#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace petloom {

class LocalStore;

class LocalStoreDialog : public engine::Component {
 public:
  struct Parts {
    std::unique_ptr<LocalStore> store;
    engine::GameObject* dialog = nullptr;  // the dialog's root, hidden while the store does not ask
    engine::Text* title = nullptr;
    engine::Text* gives = nullptr;
    engine::Text* price = nullptr;
  };
  explicit LocalStoreDialog(Parts parts);
  ~LocalStoreDialog() override;

  LocalStore& store() { return *store_; }
  bool DialogShown() const;
  void OnClick_Buy();
  void OnClick_Cancel();

  void update() override;

 private:
  std::unique_ptr<LocalStore> store_;
  engine::Ref<engine::GameObject> dialog_;
  engine::Ref<engine::Text> title_, gives_, price_;
  const void* shownFor_ = nullptr;  // the product the texts were written for
};

}  // namespace petloom
