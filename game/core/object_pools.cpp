/*
 * Writes the log messages of the SingletonObjectPool template; as plain functions they serve every
 * pool type with one compiled copy.
 */
#include "game/core/object_pools.h"

namespace petloom::detail {

void LogDuplicatePool(const std::string& registered, const std::string& self) {
  engine::Log::warn("An instance of EventDispatcher already exist : <" + registered + ">, So destroy this instance : <" +
                    self + ">!!");
}

void LogNotPlaying() { engine::Log::error("Application is not playing"); }

void LogNoPoolOnScene() { engine::Log::warn("No dynamic object pooler on scene"); }

}  // namespace petloom::detail
