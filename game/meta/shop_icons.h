#pragma once
// The pictures in the shop's slots, drawn from shapes: a character skin is the
// runner's figure in that skin's shirt colour, an egg is an egg in its pet's body
// colour with spots in the form colour, or the egg's model drawn into a picture when
// the slot has one. One ShopIcon per slot, repainted when the slot changes tab; the
// parts it does not use are hidden.
#include "game/meta/game_icons.h"
#include "engine/math/types.h"
#include "engine/render/draw_list.h"

namespace engine {
class GameObject;
class Image;
class World;
}  // namespace engine

namespace petloom {

class PetSO;

// The shirt colour shown for skin `id` (the catalogue's colours repeat).
engine::Color SkinIconShirt(int id);

class ShopIcon {
 public:
  // Builds the shapes under `icon` (a node with a RectNode), sized to it.
  void Build(engine::World& w, engine::GameObject& icon, engine::vec2 size);
  void PaintSkin(int id);
  // `picture`: the egg drawn at load; none shows the shapes.
  void PaintEgg(const PetSO* pet, engine::RenderTargetId picture = {});

 private:
  void ShowSkinParts(bool on);
  engine::Image* head_ = nullptr;
  engine::Image* body_ = nullptr;
  engine::Image* hat_ = nullptr;
  engine::Image* brim_ = nullptr;
  engine::Image* shell_ = nullptr;
  engine::Image* spotA_ = nullptr;
  engine::Image* spotB_ = nullptr;
  engine::Image* picture_ = nullptr;
  bool ShowPicture(IconKind kind, int id);
};

}  // namespace petloom
