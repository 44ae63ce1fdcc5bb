#pragma once
// Every event record the bus carries, with its type enumeration. Records are small
// value types copied on each hand-over.
#include <cstdint>
#include <string_view>

#include "engine/math/types.h"
#include "game/core/enum_names.h"
#include "game/core/event_record_info.h"

namespace petloom {

// ---- game flow of the main scene ----
enum class IngameEventType : std::int32_t {
  NoInternetConnect = 0,
  StartGame = 1,
  LoseGame = 2,
  StartEndgame = 3,
  FinishEndgame = 4,
  RestartGame = 5,
};

struct IngameEvent {
  IngameEventType gameEventType = IngameEventType::NoInternetConnect;

  IngameEvent() = default;
  explicit IngameEvent(IngameEventType gameEvent) : gameEventType(gameEvent) {}
};

// ---- requests to the heads-up display ----
enum class HUDEventType : std::int32_t {
  UpdateMoneyInstantly = 0,  // the counter shows the stored coin total at once
  UpdateMoneySlowly = 1,     // the coins are already stored; the counter counts to the total over time
  ClaimUpdateMoneyUI = 2,
  ClaimUpdateMoney3D = 3,
  UpdateKey = 4,
};

struct HUDEvent {
  HUDEventType hudEventType = HUDEventType::UpdateMoneyInstantly;
  std::int32_t moneyCount = -1;       // coin icons to fly for the claim kinds, else -1
  engine::vec3 UI3DPos{0.0f};         // where the coins start (interface or world), else zero

  HUDEvent() = default;
  // Note the argument order: type, position, count.
  HUDEvent(HUDEventType type, engine::vec3 uiOr3DPos, std::int32_t count)
      : hudEventType(type), moneyCount(count), UI3DPos(uiOr3DPos) {}
};

// Most coin icons flown from the cart at the end of a level.
inline constexpr std::int32_t kMaxFinishClaimCoins = 6;

// The record raised when a key is picked up on the road: (UpdateKey, zero, -1).
HUDEvent MakeKeyPickupHudEvent();
// The record raised at the endgame finish: the cart's item count clamped to 0..6,
// flown from the cart's world position.
HUDEvent MakeFinishClaimHudEvent(std::int32_t cartItemCount, engine::vec3 cartWorldPos);

// ---- sound requests of the main scene ----
enum class AudioMainEventType : std::int32_t {
  Run = 0,
  EatFruit = 1,
  EatCoin = 2,
  EatItem = 3,
  BoostedRunSmoke = 4,
  BoostedRunFire = 5,
  StartFly = 6,
  GroundLand = 7,
  Hit = 8,
  Finish = 9,
  FeedFruit = 10,         // food fed to a pet at the nest
  DragonRevolution = 11,  // a pet evolves (Dragon means pet)
  UnlockDragon = 12,      // a pet is unlocked
  EarthQuake = 13,
};

struct AudioMainEvent {
  AudioMainEventType audioEventType = AudioMainEventType::Run;
  bool isPlay = false;  // looping sounds: start or stop; one-shots ignore it

  AudioMainEvent() = default;
  AudioMainEvent(AudioMainEventType eventType, bool play) : audioEventType(eventType), isPlay(play) {}
};

// ---- sound requests of the arena sound router ----
enum class AudioArenaEventType : std::int32_t {
  Summon = 0,
  FireFireball = 1,
  FireFrostball = 2,
  FireLightning = 3,
  FireWater = 4,
  FireShadow = 5,
  ExplosionFireball = 6,
  ExplosionFrostball = 7,
  ExplosionLightning = 8,
  ExplosionWater = 9,
  ExplosionShadow = 10,
  Charging = 11,
  Win = 12,
  Lose = 13,
  Cheers = 14,
  Awh = 15,
};

struct AudioArenaEvent {
  AudioArenaEventType audioEventType = AudioArenaEventType::Summon;
  bool isPlay = false;

  AudioArenaEvent() = default;
  AudioArenaEvent(AudioArenaEventType eventType, bool play) : audioEventType(eventType), isPlay(play) {}
};

// ---- flow of the auto arena ----
enum class AutoArenaEventType : std::int32_t {
  Start = 0,
  Win = 1,
  Lose = 2,
  ReInit = 3,
};

struct AutoArenaEvent {
  AutoArenaEventType eventType = AutoArenaEventType::Start;

  AutoArenaEvent() = default;
  explicit AutoArenaEvent(AutoArenaEventType type) : eventType(type) {}
};

// ---- plain enumerations raised as records themselves ----
enum class AudioAutoArenaEvent : std::int32_t {
  PlayTheme = 0,
  Start = 1,
  Win = 2,
  Lose = 3,
  Cheers = 4,
  Awh = 5,
  Click = 6,
  Unlock = 7,
};

// HeaveSake is the heavy shake of a fighter's death; HeavyShake ends the constant shake.
enum class BattleCameraEvent : std::int32_t {
  MiniShake = 0,
  HeaveSake = 1,
  StartShake = 2,
  HeavyShake = 3,
};

// ---- names ----
template <>
struct EnumNames<IngameEventType> {
  static constexpr std::string_view typeName = "IngameEventType";
  static constexpr std::array<std::string_view, 6> names = {
      "NoInternetConnect", "StartGame", "LoseGame", "StartEndgame", "FinishEndgame", "RestartGame"};
};
static_assert(EnumNamesMatchEnum<IngameEventType>());
template <>
struct EnumNames<HUDEventType> {
  static constexpr std::string_view typeName = "HUDEventType";
  static constexpr std::array<std::string_view, 5> names = {
      "UpdateMoneyInstantly", "UpdateMoneySlowly", "ClaimUpdateMoneyUI", "ClaimUpdateMoney3D", "UpdateKey"};
};
static_assert(EnumNamesMatchEnum<HUDEventType>());
template <>
struct EnumNames<AudioMainEventType> {
  static constexpr std::string_view typeName = "AudioMainEventType";
  static constexpr std::array<std::string_view, 14> names = {
      "Run",        "EatFruit",  "EatCoin",  "EatItem",   "BoostedRunSmoke",  "BoostedRunFire", "StartFly",
      "GroundLand", "Hit",       "Finish",   "FeedFruit", "DragonRevolution", "UnlockDragon",   "EarthQuake"};
};
static_assert(EnumNamesMatchEnum<AudioMainEventType>());
template <>
struct EnumNames<AudioArenaEventType> {
  static constexpr std::string_view typeName = "AudioArenaEventType";
  static constexpr std::array<std::string_view, 16> names = {
      "Summon",           "FireFireball",      "FireFrostball",      "FireLightning",
      "FireWater",        "FireShadow",        "ExplosionFireball",  "ExplosionFrostball",
      "ExplosionLightning", "ExplosionWater",  "ExplosionShadow",    "Charging",
      "Win",              "Lose",              "Cheers",             "Awh"};
};
static_assert(EnumNamesMatchEnum<AudioArenaEventType>());
template <>
struct EnumNames<AutoArenaEventType> {
  static constexpr std::string_view typeName = "AutoArenaEventType";
  static constexpr std::array<std::string_view, 4> names = {"Start", "Win", "Lose", "ReInit"};
};
static_assert(EnumNamesMatchEnum<AutoArenaEventType>());
template <>
struct EnumNames<AudioAutoArenaEvent> {
  static constexpr std::string_view typeName = "AudioAutoArenaEvent";
  static constexpr std::array<std::string_view, 8> names = {"PlayTheme", "Start", "Win",   "Lose",
                                                            "Cheers",    "Awh",   "Click", "Unlock"};
};
static_assert(EnumNamesMatchEnum<AudioAutoArenaEvent>());
template <>
struct EnumNames<BattleCameraEvent> {
  static constexpr std::string_view typeName = "BattleCameraEvent";
  static constexpr std::array<std::string_view, 4> names = {"MiniShake", "HeaveSake", "StartShake", "HeavyShake"};
};
static_assert(EnumNamesMatchEnum<BattleCameraEvent>());

// ---- bus names and trace lines ----
template <>
struct EventRecordInfo<IngameEvent> {
  static std::string_view Name() { return "IngameEvent"; }
  static void TraceFields(const IngameEvent& e, engine::Json& out);
};
template <>
struct EventRecordInfo<HUDEvent> {
  static std::string_view Name() { return "HUDEvent"; }
  static void TraceFields(const HUDEvent& e, engine::Json& out);
};
template <>
struct EventRecordInfo<AudioMainEvent> {
  static std::string_view Name() { return "AudioMainEvent"; }
  static void TraceFields(const AudioMainEvent& e, engine::Json& out);
};
template <>
struct EventRecordInfo<AudioArenaEvent> {
  static std::string_view Name() { return "AudioArenaEvent"; }
  static void TraceFields(const AudioArenaEvent& e, engine::Json& out);
};
template <>
struct EventRecordInfo<AutoArenaEvent> {
  static std::string_view Name() { return "AutoArenaEvent"; }
  static void TraceFields(const AutoArenaEvent& e, engine::Json& out);
};
template <>
struct EventRecordInfo<AudioAutoArenaEvent> {
  static std::string_view Name() { return "AudioAutoArenaEvent"; }
  static void TraceFields(const AudioAutoArenaEvent& e, engine::Json& out);
};
template <>
struct EventRecordInfo<BattleCameraEvent> {
  static std::string_view Name() { return "BattleCameraEvent"; }
  static void TraceFields(const BattleCameraEvent& e, engine::Json& out);
};

}  // namespace petloom
