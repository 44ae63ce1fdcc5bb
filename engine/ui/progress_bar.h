#pragma once
// A 0..1 bar shown through the fill amount of an Image. setValue jumps there, or
// with `animated` moves toward it at `speed` per second of real time.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/image.h"

namespace engine {

class ProgressBar : public Component {
 public:
  Ref<Image> fill;
  bool animated = false;
  float speed = 1.0f;

  ProgressBar() = default;
  explicit ProgressBar(Image& fillImage, bool animate = false) : fill(&fillImage), animated(animate) {}

  void setValue(float v);
  void setValueImmediate(float v);
  float value() const { return value_; }
  float target() const { return target_; }
  void update() override;

 private:
  void show();
  float value_ = 0.0f;
  float target_ = 0.0f;
};

}  // namespace engine
