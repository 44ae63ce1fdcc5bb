#pragma once
// One card of the palette: its fighter standing in front of the card's own preview
// camera (a 256 x 256 picture made once per card object and released with it), and the
// fighter's health and attack. A press starts dragging the fighter out of the card; the
// release drops it on the highlighted slot or sends it back into the card.
#include <memory>

#include "engine/render/render_world.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/pointer_handler.h"
#include "game/data/auto_pet_fight_so.h"

namespace engine {
class Camera;
class GameObject;
class Image;
}  // namespace engine

namespace petloom {

class DragAndDropController;
class InfoPanel;
class PlayerAutoPetFightController;
class SelectAutoPetFightPaletteUI;

class PlayerSelectAutoMonsterUI : public engine::Component, public engine::PointerHandler {
 public:
  static constexpr int kPreviewSide = 256;

  struct Parts {
    engine::GameObject* threeDHolder = nullptr;
    engine::Camera* monsterCamra = nullptr;  // the card's preview camera (named as the design names it)
    engine::Image* monsterImage = nullptr;
    InfoPanel* infoPanel = nullptr;
  };
  void Bind(const Parts& parts);

  int index = -1;
  std::shared_ptr<const AutoPetFightSO> autoMonsterSO;
  PlayerAutoPetFightController* currentPlayerAutoMonsterController = nullptr;

  void Init(int index, std::shared_ptr<const AutoPetFightSO> so, DragAndDropController* drag,
            SelectAutoPetFightPaletteUI* palette, PlayerAutoPetFightController* fighter);
  void ResetSelectUI();
  void OnPointerDown();
  void OnPointerUp();
  void MoveMonsterOutOfUI();
  void MoveMonsterBackToUI();
  int GetCellIndex() const { return index; }
  bool IsDraging() const { return _isDraging; }
  void CancelDrag() { _isDraging = false; }
  bool HasPreviewTarget() const { return _currentRenderTexture.valid(); }

  void onPointerDown(const engine::PointerEvent&) override { OnPointerDown(); }
  void onPointerUp(const engine::PointerEvent&) override { OnPointerUp(); }
  void update() override;
  void onDestroy() override;

 private:
  Parts parts_;
  DragAndDropController* dragAndDropController = nullptr;
  SelectAutoPetFightPaletteUI* paletteController = nullptr;
  engine::RenderTargetId _currentRenderTexture;
  engine::Ref<engine::Camera> camera_;  // the preview camera may go first when the scene unloads
  bool _isDraging = false;
  bool previewMade_ = false;
};

}  // namespace petloom
