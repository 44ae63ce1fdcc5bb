#pragma once
// The game's icons: every character skin, attach item, pet (each form), egg, currency
// and cart item drawn by the game itself, once, when the gameplay scene loads.
//
// Each icon is a small figure built from the same primitives as the thing in the world
// (the runner in a skin, the attach-item look, the pet's model, its egg, a coin, a
// key, the food), scaled to fit a cell of a grid on a stage far from the level. One
// orthographic camera that sees only the stage's layer draws the whole grid into one
// render target (an atlas of kSide x kSide cells), so the set costs one view, drawn
// for the first frames; the stage is then switched off and a running game pays
// nothing for the icons. The target lives as long as the service.
//
// Ask by kind and id:
//   GameIcons::Show(image, IconKind::Pet, petID, form)  puts the picture in an Image,
// or, without a picture (no service in this scene, an id outside the catalogue), a
// drawn stand-in in the kind's colour, so an icon slot is never an empty square.
// Ids: Skin = index in GameConfigsSO::skinDatas; AttachItem = index in iconItems;
// Pet and Egg = petID (form 0, 1, 2 for pets; past the last form shows the last, below 0 the first);
// Currency = CurrencyIcon; CartItem = CartItemType.
#include <cstdint>
#include <vector>

#include "engine/math/types.h"
#include "engine/render/draw_list.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Camera;
class GameObject;
class Image;
class World;
}  // namespace engine

namespace petloom {

class GameConfigsSO;

enum class IconKind : std::uint8_t { Skin, AttachItem, Pet, Egg, Currency, CartItem };
enum class CurrencyIcon : int { Money = 0, Key = 1 };

class GameIcons : public engine::Component {
 public:
  static constexpr int kSide = 128;  // pixels of one icon's cell
  static constexpr int kStageLayer = 10;
  // Frames the cameras keep drawing (the first one can be taken by scene set-up).
  static constexpr int kDrawFrames = 2;

  // The icons of the gameplay scene; null before it is built (and in tests without it).
  static const GameIcons* Current();

  // Builds the stage under `parent` for the whole catalogue of `cfg`. Call once, at load.
  void Build(engine::World& w, engine::GameObject& parent, const GameConfigsSO& cfg);

  // Where an icon is: the atlas target and the icon's cell in it (u0, v0, u1, v1, for
  // Image::uv). Not valid when there is none.
  struct Picture {
    engine::RenderTargetId target;
    engine::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    bool valid() const { return target.valid(); }
  };
  Picture Icon(IconKind kind, int id, int form = 0) const;
  // Every icon the service holds (its size is the whole set).
  std::size_t IconCount() const { return entries_.size(); }
  bool Drawing() const { return framesLeft_ > 0; }
  // Milliseconds spent building the stage.
  double BuildMilliseconds() const { return buildMs_; }

  // The picture of (kind, id, form) in `image` (target and uv) with a white colour;
  // without one, the kind's stand-in colour and no picture. True when a picture was shown.
  static bool Show(engine::Image& image, IconKind kind, int id, int form = 0);
  // The stand-in colour of a kind when no picture exists (never transparent).
  static engine::Color FallbackColor(IconKind kind, int id);

  void awake() override;
  void update() override;
  void onDestroy() override;

 private:
  struct Entry {
    IconKind kind;
    int id;
    int form;
    engine::vec4 uv;
  };
  std::vector<Entry> entries_;
  engine::RenderTargetId atlas_;
  int columns_ = 1;
  engine::Ref<engine::GameObject> stage_;
  int framesLeft_ = 0;
  double buildMs_ = 0.0;
  double drawStartedAt_ = 0.0;  // steady clock, ms, when the stage was built
};

}  // namespace petloom
