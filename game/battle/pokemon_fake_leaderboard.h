#pragma once
// The pvp ranking board: eight rows of consecutive places around the player's, the
// player's row labelled "You". After a result the place number counts to its new
// value while the rows scroll one row per count; the new place (never below 1) is
// stored as soon as the count starts. The other rows carry names drawn from the name
// list with the gameplay random stream.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/text.h"
#include "engine/scene/handle.h"
#include "engine/time/scheduler.h"

namespace engine {
class GameObject;
class RectNode;
class Rng;
class Text;
}  // namespace engine

namespace petloom {

class PokemonFakeLeaderboard;

class PokemonFakeLeaderboardElement : public engine::Component {
 public:
  struct Parts {
    engine::RectNode& rectTransform;
    engine::Text& rankText;
    engine::Text& nameText;
    engine::GameObject& rankUpObj;
    engine::GameObject& rankDownObj;
  };
  // Names are at most 24 bytes: room for any is made here, at load, so the rows take
  // names without allocating as they scroll.
  explicit PokemonFakeLeaderboardElement(const Parts& parts) : parts_(parts) { parts_.nameText.text.reserve(32); }

  int rank = 0;
  int index = 0;
  void Init(PokemonFakeLeaderboard& _mainBoard, int _index);
  void SetRank(int _rank, const std::string& namee, bool rankup);
  void ResetStatus();
  void MoveUp(float time);
  void MoveDown(float time);

  const std::string& Name() const;
  const std::string& RankText() const;
  bool UpShown() const;
  bool DownShown() const;
  float Y() const;

 private:
  Parts parts_;
  PokemonFakeLeaderboard* mainBoard_ = nullptr;
};

class PokemonFakeLeaderboard : public engine::Component {
 public:
  static constexpr int kRows = 8;
  struct Parts {
    engine::GameObject& upStatus;
    engine::GameObject& downStatus;
    engine::GameObject& showRank;
    engine::Text& showRankText;
    std::array<PokemonFakeLeaderboardElement*, kRows> elements;
    const std::vector<std::string>& names;  // the name list
    engine::Rng& rng;                       // the gameplay stream
  };
  void Init(const Parts& parts);

  int playerRank = 9832;
  float speed = 0.05f;

  void awake() override;
  void UpRank(int val);
  void DownRank(int val);
  void SetStatus(bool up);

  const std::vector<float>& originYs() const { return originYs_; }
  int currentRank() const { return currentRank_; }
  const std::string& RandomName();
  bool Counting() const { return counting_; }
  const std::array<PokemonFakeLeaderboardElement*, kRows>& Elements() const { return parts_->elements; }

 private:
  void Begin(bool up, int val);
  void Step();
  void ShowNumber();
  std::optional<Parts> parts_;
  std::vector<float> originYs_;
  int currentRank_ = 0;
  int stopValue_ = 0;
  bool up_ = true;
  bool counting_ = false;
  std::string fallbackName_;
};

}  // namespace petloom
