#pragma once
// A character skin. Bought skins are stored under "skin_unlocked_" + id.
#include <string>
#include <string_view>

namespace petloom {

class SkinData {
 public:
  static constexpr std::string_view SKIN_UNLOCKED = "skin_unlocked_";

  int id = 0;
  bool isDefaultUnlock = false;
  std::string icon;
  std::string characterMesh;
  std::string characterMaterials;

  // Stored flag is 1, or owned from the start.
  bool IsUnlocked() const;
  void SetIsUnlocked(bool value) const;
};

struct SkinSO {
  SkinData skinData;
};

}  // namespace petloom
