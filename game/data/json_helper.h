#pragma once
// Records to and from JSON text. A record type R provides, found by argument lookup:
//   engine::Json ToJsonValue(const R&);
//   bool FromJsonValue(const engine::Json&, R&, JsonReport&);   // false: not a record at all
// Output is compact with keys in declaration order.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/json.h"
#include "game/data/json_fields.h"

namespace petloom {

class JsonHelper {
 public:
  // nullopt (logged, naming `source`) when the text is not JSON or not a record.
  template <class T>
  static std::optional<T> TryFromJson(std::string_view json, std::string_view source = "json") {
    auto parsed = engine::parseJson(json, source);
    if (!parsed) return std::nullopt;
    JsonReport report{std::string(source)};
    T out{};
    if (!FromJsonValue(*parsed, out, report)) return std::nullopt;
    return out;
  }

  // The record, or an empty one when the text cannot be read.
  template <class T>
  static T FromJson(std::string_view json) {
    auto r = TryFromJson<T>(json);
    return r ? std::move(*r) : T{};
  }

  template <class T>
  static std::string ToJson(const T& obj) {
    return engine::dumpJson(ToJsonValue(obj));
  }

  // Lists go through the wrapper {"Items":[...]}; null entries are skipped.
  template <class T>
  static std::vector<T> FromJsonArray(std::string_view json, std::string_view source = "json") {
    std::vector<T> out;
    auto parsed = engine::parseJson(json, source);
    if (!parsed) return out;
    JsonReport report{std::string(source)};
    const engine::Json* items = parsed->is_object() ? FindArray(*parsed, "Items", report, "") : nullptr;
    if (!items) {
      report.problem("/Items", "missing list");
      return out;
    }
    for (size_t i = 0; i < items->size(); ++i) {
      if ((*items)[i].is_null()) continue;
      T v{};
      if (FromJsonValue((*items)[i], v, report)) out.push_back(std::move(v));
    }
    return out;
  }

  template <class T>
  static std::string ToJsonArray(const std::vector<T>& array, bool prettyPrint = false) {
    engine::Json items = engine::Json::array();
    for (const auto& v : array) items.push_back(ToJsonValue(v));
    engine::Json wrapper = engine::Json::object();
    wrapper["Items"] = std::move(items);
    if (prettyPrint) return wrapper.dump(4, ' ', false, engine::Json::error_handler_t::replace);
    return engine::dumpJson(wrapper);
  }
};

}  // namespace petloom
