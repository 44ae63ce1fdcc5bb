/*
 * Reads the wheel's pieces and spin from JSON, repairs bad fields along the way, and checks a
 * finished wheel against the content rules. Loading opens the file and hands its root to
 * ReadLuckyWheelSettings, which starts from the built-in defaults and overwrites what it can
 * accept. The checks come after, and cover what reading lets through, such as too many pieces.
 */
#include "game/meta/lucky_wheel_settings.h"

#include <cmath>

#include <fmt/format.h>

#include "game/core/singleton_config_asset.h"
#include "game/data/json_fields.h"

namespace petloom {

CartItemType CartKindOf(PrizeType type) {
  switch (type) {
    case PrizeType::Meat: return CartItemType::Meat;
    case PrizeType::Pig: return CartItemType::Pig;
    case PrizeType::Fish: return CartItemType::Fish;
  }
  return CartItemType::Meat;
}

bool LuckyWheelSettings::CanSpin() const {
  // An infinite or NaN Chance does not count, so a wheel whose other pieces are all at 0 cannot
  // spin.
  for (const LuckyWheelPiece& p : pieces)
    if (std::isfinite(p.Chance) && p.Chance > 0.0f) return true;
  return false;
}

LuckyWheelSettings LoadLuckyWheelSettings(const std::filesystem::path& assets, std::vector<std::string>& problems,
                                          bool quiet) {
  JsonReport r(kLuckyWheelFile, quiet);
  auto root = engine::readJsonFile(assets / kLuckyWheelFile);
  LuckyWheelSettings s;
  if (!root) r.problem("", "missing or not valid JSON; using the built-in wheel");
  else s = ReadLuckyWheelSettings(*root, r);
  problems.insert(problems.end(), r.messages().begin(), r.messages().end());
  return s;
}

LuckyWheelSettings ReadLuckyWheelSettings(const engine::Json& j, JsonReport& r) {
  LuckyWheelSettings s;
  if (!j.is_object()) {
    r.problem("", "not a JSON object; using the built-in wheel");
    return s;
  }
  ReadFloat(j, "spinDuration", s.spinDuration, r, "");
  // The negated test also catches NaN, which would slip past a plain "<= 0".
  if (!(s.spinDuration > 0.0f)) {
    r.problem("/spinDuration", "must be above 0; using 4");
    s.spinDuration = 4.0f;
  }
  ReadInt(j, "fullTurns", s.fullTurns, r, "");
  if (s.fullTurns < 0) {
    r.problem("/fullTurns", "must be at least 0; using 5");
    s.fullTurns = 5;
  }
  const engine::Json* pieces = FindArray(j, "pieces", r, "");
  if (!pieces) {
    // A null can mean an absent key or a value that is not an array. Only absence is reported
    // here, and both keep the built-in pieces.
    if (j.find("pieces") == j.end()) r.problem("/pieces", "missing; using the built-in pieces");
    return s;
  }
  // The built-in pieces go only once an array is found, so an empty array gives an empty wheel,
  // not the defaults.
  s.pieces.clear();
  for (std::size_t i = 0; i < pieces->size(); ++i) {
    const engine::Json& p = (*pieces)[i];
    const std::string at = JsonChild("/pieces", i);
    if (!p.is_object()) {
      r.problem(at, "not an object; piece skipped");
      continue;
    }
    LuckyWheelPiece piece;
    ReadString(p, "Label", piece.Label, r, at);
    std::string kind = "Meat";
    if (ReadString(p, "prizeType", kind, r, at)) {
      if (kind == "Meat") piece.prizeType = PrizeType::Meat;
      else if (kind == "Pig") piece.prizeType = PrizeType::Pig;
      else if (kind == "Fish") piece.prizeType = PrizeType::Fish;
      else r.problem(JsonChild(at, "prizeType"), fmt::format("unknown kind \"{}\" (Meat, Pig or Fish); using Meat", kind));
    }
    // Read into a copy, so a rejected Amount such as 0 leaves the default of 10 in the piece.
    int amount = piece.Amount;
    if (ReadInt(p, "Amount", amount, r, at)) {
      if (amount >= 1) piece.Amount = amount;
      else r.problem(JsonChild(at, "Amount"), fmt::format("must be at least 1; using {}", piece.Amount));
    }
    float chance = piece.Chance;
    if (ReadFloat(p, "Chance", chance, r, at)) {
      // NaN fails this test as well. A rejected Chance becomes 0, not the default 1, so the piece
      // keeps its place on the wheel but carries no weight.
      if (chance >= 0.0f) {
        piece.Chance = chance;
      } else {
        r.problem(JsonChild(at, "Chance"), "must be at least 0; the piece is never drawn");
        piece.Chance = 0.0f;
      }
    }
    // Comes after Amount is settled: an unlabelled piece with Amount 25 reads "x25".
    if (piece.Label.empty()) piece.Label = fmt::format("x{}", piece.Amount);
    s.pieces.push_back(std::move(piece));
  }
  return s;
}

const LuckyWheelSettings& ShippedLuckyWheelSettings() {
  // The static loads the file on the first call only, and the collected problems are dropped with
  // the lambda.
  static const LuckyWheelSettings s = [] {
    std::vector<std::string> problems;
    return LoadLuckyWheelSettings(assetsDir(), problems);
  }();
  return s;
}

int CheckLuckyWheelSettings(const LuckyWheelSettings& s, std::vector<std::string>& out) {
  // The caller's list may already hold messages, so the result is how far it grew from here.
  const std::size_t before = out.size();
  auto error = [&](std::string_view pointer, std::string_view rule) {
    out.push_back(fmt::format("{} {}: {}", kLuckyWheelFile, pointer, rule));
  };
  if (s.pieces.empty()) {
    error("/pieces", "the wheel has no pieces; there is nothing to win");
  } else {
    if (s.pieces.size() > kMaxWheelPieces)
      error("/pieces", fmt::format("{} pieces; the wheel has room for {}", s.pieces.size(), kMaxWheelPieces));
    for (std::size_t i = 0; i < s.pieces.size(); ++i) {
      const LuckyWheelPiece& p = s.pieces[i];
      if (p.Amount < 1) error(JsonChild(JsonChild("/pieces", i), "Amount"), "must be at least 1");
      if (!(p.Chance >= 0.0f)) error(JsonChild(JsonChild("/pieces", i), "Chance"), "must be at least 0");
    }
    if (!s.CanSpin()) error("/pieces", "the Chances add up to 0; no piece can be drawn");
  }
  if (!(s.spinDuration > 0.0f)) error("/spinDuration", "must be above 0");
  return static_cast<int>(out.size() - before);
}

int CheckLuckyWheelContent(const std::filesystem::path& assets, std::vector<std::string>& out) {
  std::vector<std::string> problems;
  const LuckyWheelSettings s = LoadLuckyWheelSettings(assets, problems, true);
  // Moving the strings out leaves the vector's size unchanged, so it can still be counted below.
  // The check then sees repaired values: a Chance of -1 is reported by the load and checked as 0.
  for (auto& p : problems) out.push_back(std::move(p));
  return static_cast<int>(problems.size()) + CheckLuckyWheelSettings(s, out);
}

}  // namespace petloom
