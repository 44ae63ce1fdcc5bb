/*
 * Holds the parts of the singleton templates that do not depend on T: the name given to an object
 * made on demand, and the log lines.
 */
#include "game/core/singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace petloom::detail {

std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Drop template arguments, then namespaces.
  if (auto lt = name.find('<'); lt != std::string::npos) name.erase(lt);
  // Works because the arguments are already gone: in a::Box<b::Item> the last "::" would otherwise
  // be the one inside them.
  if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

void LogDuplicateSingleton(const std::string& registered, const std::string& self) {
  engine::Log::warn("An instance of EventDispatcher already exist : <" + registered + ">, So destroy this instance : <" +
                    self + ">!!");
}

void LogSingletonNotPlaying() { engine::Log::error("Application is not playing"); }

}  // namespace petloom::detail
