#pragma once
// One entry of the monster dex list: the pet's name, the form's icon from the game's
// icon atlas and a lock marker. A locked entry shows the icon as a black silhouette
// (the same picture tinted black) under the lock marker; its name is never shown by
// the entry itself (the screen writes "???" for it).
// A tap selects the entry; a drag over it scrolls the list instead, and a drag longer
// than kTapSlop pixels is no tap.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/pointer_handler.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace petloom {

class DexScroll;

// The icon of a form: its picture in the atlas, and the sprite name the catalogue gives it.
struct MonsterDexIcon {
  int pet = 0;
  int form = 0;
  std::string sprite;  // GetMonsterIconFull; informative only, the atlas draws the picture
};

class MonsterItemDex : public engine::Component, public engine::PointerHandler {
 public:
  static constexpr float kTapSlop = 24.0f;

  struct Parts {
    engine::Text* name = nullptr;
    engine::Image* icon = nullptr;
    engine::GameObject* unlock = nullptr;  // the lock marker
    engine::Button* btn = nullptr;
    DexScroll* scroll = nullptr;  // where a drag over the entry goes
  };
  // Once, by the screen's builder.
  void Connect(Parts parts);

  int id = -1;  // running entry index
  std::string name;
  bool unlocked = false;

  void SetUnlocked(bool unlock, const MonsterDexIcon& icon);
  const MonsterDexIcon& Icon() const { return icon_; }
  engine::Image* IconImage() const { return iconImage_.get(); }
  engine::Button* Btn() const { return btn_.get(); }
  bool LockShown() const;

  void onPointerDown(const engine::PointerEvent& e) override;
  void onDrag(const engine::PointerEvent& e) override;

 private:
  engine::Ref<engine::Text> nameText_;
  engine::Ref<engine::Image> iconImage_;
  engine::Ref<engine::GameObject> unlock_;
  engine::Ref<engine::Button> btn_;
  engine::Ref<DexScroll> scroll_;
  MonsterDexIcon icon_;
  float travelled_ = 0.0f;
};

// The scrolling of the dex list: a drag moves the content node up and down within
// the viewport (the node this sits on), clamped to the content's height.
class DexScroll : public engine::Component, public engine::PointerHandler {
 public:
  void Connect(engine::GameObject& content, float contentHeight);
  void onDrag(const engine::PointerEvent& e) override;
  void ScrollTo(float offset);
  float Offset() const { return offset_; }
  float MaxOffset() const;

 private:
  engine::Ref<engine::GameObject> content_;
  float contentHeight_ = 0.0f;
  float offset_ = 0.0f;
};

}  // namespace petloom
