#pragma once
// Fills the interface part of a draw list from the active canvases.
namespace engine {

class DrawList;

// Walks every active canvas in sorting order, each depth first (parents under
// children, siblings in order), and appends its images and texts in screen pixels.
void drawInterface(DrawList& list);

}  // namespace engine
