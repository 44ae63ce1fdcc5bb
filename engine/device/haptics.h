#pragma once
// Vibration. The game asks for short pulses; a headless run records them instead.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void init() = 0;
  virtual void vibrate(int milliseconds) = 0;
};

// Counts pulses and keeps the durations of the first `capacity` of them; never
// allocates after construction.
class HapticsRecorder final : public Haptics {
 public:
  explicit HapticsRecorder(std::size_t capacity = 1024) { durations_.reserve(capacity); }

  void init() override { ++initCount_; }
  void vibrate(int milliseconds) override;

  int initCount() const { return initCount_; }
  std::uint64_t count() const { return count_; }
  std::int64_t totalMilliseconds() const { return totalMs_; }
  const std::vector<int>& durations() const { return durations_; }
  void clear();

 private:
  std::vector<int> durations_;
  std::uint64_t count_ = 0;
  std::int64_t totalMs_ = 0;
  int initCount_ = 0;
};

// The process vibration service; a recorder unless set. setHaptics(nullptr) restores it.
Haptics& haptics();
void setHaptics(Haptics* h);
// The built-in recorder (what haptics() returns when nothing is set).
HapticsRecorder& defaultHapticsRecorder();

}  // namespace engine
