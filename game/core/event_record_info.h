#pragma once
// What the bus knows about a record type beyond dispatching it: its name (for the
// warnings) and how it is written to the trace. The game's records specialise this
// next to their definitions; any other type gets its compiler name and no fields.
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/storage/json.h"

namespace petloom {

namespace detail {
// Readable name of a C++ type ("petloom::Foo" → "Foo"), computed once per type.
std::string ReadableTypeName(const std::type_info& type);
}  // namespace detail

template <class T>
struct EventRecordInfo {
  static std::string_view Name() {
    static const std::string name = detail::ReadableTypeName(typeid(T));
    return name;
  }
  // Adds the record's type value (by name) and fields to a trace line.
  static void TraceFields(const T&, engine::Json&) {}
};

}  // namespace petloom
