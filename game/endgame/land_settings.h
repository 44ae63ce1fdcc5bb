#pragma once
// The land's authored values (assets/scenes/EndgameLand.json): the walk's steps, the
// durations, the multiplier wheel and its swing, which shops stand on which island
// and which shop popups the screen has. Read once; every field falls back to the
// value below when it is missing or bad, with one named warning.
//
// The walk's steps: velocity = forward x step x frame time, and inside a fixed step
// the frame time is the fixed step (0.02 s), so the shipped 500 walks 10 units per
// second and the speed shop's 1500 walks 30.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/json.h"
#include "game/endgame/complete_panel.h"

namespace petloom {

class JsonReport;

struct LandIslandSettings {
  int island = 1;
  bool finishArea = false;
  // "ShopBuyItem", "ShopExchangeItem", "ShopSpeed", "Shopx2Fruit"; "TeleToSafariPortal"
  // (the portal to the safari land, which has its place on island 3)
  std::vector<std::string> shops;
};

struct LandSettings {
  float movementStep = 500.0f;
  float buffMovementStep = 1500.0f;
  float rotationStep = 720.0f;
  float transactionTime = 1.2f;
  float areaTime = 1.0f;
  float finishTime = 1.0f;
  std::string stickCamera = "LandCameras";
  float swingFromAngle = 150.0f;
  float swingToAngle = 30.0f;
  float swingTime = 0.9f;
  std::vector<WheelInfo> wheelInfos = {{2, 150, 126}, {3, 126, 102}, {5, 102, 78}, {3, 78, 54}, {2, 54, 30}};
  std::vector<std::string> popups = {"ShopBuyItem", "ShopExchangeItem", "ShopSpeed", "Shopx2Fruit",
                                     "TeleportSafariPopup"};
  std::vector<LandIslandSettings> lands = {
      {1, true, {"ShopBuyItem", "ShopExchangeItem", "ShopSpeed", "Shopx2Fruit"}}, {2, false, {}}, {3, false, {"TeleToSafariPortal"}},
      {4, false, {}}, {5, false, {}}};

  bool HasShop(int island, std::string_view shop) const;
  bool HasPopup(std::string_view shop) const;
  bool AnyFinishArea() const;
};

inline constexpr const char* kLandSettingsFile = "scenes/EndgameLand.json";

// Reads the file under `assets`; problems go to `problems` as "<file> <pointer>: <rule>"
// (and to the log unless quiet). A missing or unreadable file gives the defaults.
LandSettings LoadLandSettings(const std::filesystem::path& assets, std::vector<std::string>& problems,
                              bool quiet = false);
// Reads parsed settings; problems go to the report.
LandSettings ReadLandSettings(const engine::Json& json, JsonReport& report);
// The shipped settings, read once per process.
const LandSettings& ShippedLandSettings();

}  // namespace petloom
