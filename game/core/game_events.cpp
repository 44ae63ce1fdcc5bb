/*
 * Builds two ready-made HUD requests and writes the fields of the bus records to trace lines. The
 * TraceFields functions write the type by name through EnumToString, so a value outside its
 * enumeration appears as "Unknown" instead of failing.
 */
#include "game/core/game_events.h"

#include <algorithm>

namespace petloom {

HUDEvent MakeKeyPickupHudEvent() { return HUDEvent(HUDEventType::UpdateKey, engine::vec3(0.0f), -1); }

HUDEvent MakeFinishClaimHudEvent(std::int32_t cartItemCount, engine::vec3 cartWorldPos) {
  // A cart with 9 items gives 6 coins, and a negative count gives 0, so the -1 that means "no
  // coins" cannot come from here.
  return HUDEvent(HUDEventType::ClaimUpdateMoney3D, cartWorldPos,
                  std::clamp<std::int32_t>(cartItemCount, 0, kMaxFinishClaimCoins));
}

void EventRecordInfo<IngameEvent>::TraceFields(const IngameEvent& e, engine::Json& out) {
  out["type"] = EnumToString(e.gameEventType);
}

void EventRecordInfo<HUDEvent>::TraceFields(const HUDEvent& e, engine::Json& out) {
  out["type"] = EnumToString(e.hudEventType);
  out["moneyCount"] = e.moneyCount;
  // Written as a JSON array in the order x, y, z.
  out["UI3DPos"] = {e.UI3DPos.x, e.UI3DPos.y, e.UI3DPos.z};
}

void EventRecordInfo<AudioMainEvent>::TraceFields(const AudioMainEvent& e, engine::Json& out) {
  out["type"] = EnumToString(e.audioEventType);
  out["isPlay"] = e.isPlay;
}

void EventRecordInfo<AudioArenaEvent>::TraceFields(const AudioArenaEvent& e, engine::Json& out) {
  out["type"] = EnumToString(e.audioEventType);
  out["isPlay"] = e.isPlay;
}

void EventRecordInfo<AutoArenaEvent>::TraceFields(const AutoArenaEvent& e, engine::Json& out) {
  out["type"] = EnumToString(e.eventType);
}

void EventRecordInfo<AudioAutoArenaEvent>::TraceFields(const AudioAutoArenaEvent& e, engine::Json& out) {
  // The record is the enumeration value itself, so it is passed whole and there are no other
  // fields.
  out["type"] = EnumToString(e);
}

void EventRecordInfo<BattleCameraEvent>::TraceFields(const BattleCameraEvent& e, engine::Json& out) {
  out["type"] = EnumToString(e);
}

}  // namespace petloom
