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

// assets/config/skins.json: {"skins": [entry, ...]}; each entry an object:
//   "id"                  int, equal to its index   default 0 (a different id is reported)
//   "isDefaultUnlock"     bool                      default false
//   "icon", "characterMesh", "characterMaterials"  text  default ""
// A bad value is reported and keeps its default.
struct SkinSO {
  SkinData skinData;
};

}  // namespace petloom
