#pragma once
// One card of the palette: its fighter standing in front of the card's own preview
// camera (a 256 x 256 picture made once per card object and released with it), and the
// fighter's health and attack. A press starts dragging the fighter out of the card; the
// release drops it on the highlighted slot or sends it back into the card.
//
// The preview is live without being redrawn for nothing: the camera draws for a few
// frames after the card is bound or its fighter comes back into it (so a picture the
// renderer makes on its first draw is filled), and on every frame its fighter is in a
// moving pose; a card whose fighter stands still keeps the picture it has, and scrolling
// the list only moves that picture.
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
  // Frames the preview camera still draws after its last bind.
  static constexpr int PREVIEW_DRAW_FRAMES = 3;
  bool PreviewDrawing() const;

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
  int previewFrames_ = 0;
  void RequestPreview();
  void KeepPreview();
};

}  // namespace petloom
