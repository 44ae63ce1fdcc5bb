#pragma once
// The question Escape asks when nothing else is open: quit the game or stay.
//   OnClick_Quit(): asks the host to stop after this frame (progress is saved as it
//                   is made, so nothing waits to be written).
//   OnClick_Stay(): closes the question; Escape while it is open does the same.
#include "game/meta/base_popup.h"

namespace petloom {

class QuitPopup : public BasePopup {
 public:
  void OnClick_Quit();
  void OnClick_Stay();
};

}  // namespace petloom
