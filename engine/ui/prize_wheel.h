#pragma once
// A prize wheel. Pieces sit evenly around the wheel, piece i centred at i * 360/n
// degrees clockwise from the top, where the pointer is. spin() draws a piece with
// probability proportional to its chance from the gameplay random stream, then
// turns the wheel clockwise (fullTurns whole turns plus the way to that piece,
// easing out over spinDuration) and reports onSpinEnd(piece) when it stops.
// The wheel's object is rotated about its Z axis to match angle().
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/ui/signal.h"

namespace engine {

class PrizeWheel : public Component {
 public:
  struct Piece {
    TextureId icon;
    int kind = 0;
    std::string label;
    int amount = 0;
    float chance = 1.0f;
  };

  std::vector<Piece> pieces;
  float spinDuration = 4.0f;
  int fullTurns = 5;
  bool unscaledTime = true;  // the wheel lives in popups that run while the game is paused
  Signal<> onSpinStart;
  Signal<const Piece&> onSpinEnd;

  // False (and nothing happens) while spinning or when no piece has a positive chance.
  bool spin();
  // Draws a piece index with the gameplay stream; -1 when no piece can be drawn.
  int pick() const;
  bool spinning() const { return spinning_; }
  // Clockwise rotation of the wheel in degrees, in [0, 360).
  float angle() const;
  int result() const { return result_; }
  // The piece under the pointer at the current angle.
  int pieceUnderPointer() const;

  void update() override;

 private:
  void applyRotation();
  bool spinning_ = false;
  int result_ = -1;
  float angle_ = 0.0f;  // unwrapped during a spin
  float from_ = 0.0f, to_ = 0.0f, elapsed_ = 0.0f;
};

}  // namespace engine
