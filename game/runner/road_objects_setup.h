#pragma once
// Installs the road objects: the pooled templates (barriers, pillar, magnet, money,
// key), the behaviours and motions added to the module slots' prepared objects by
// role, and the set-up hooks of the saw and the jump pad. Call before the level's
// module slots are built; calling again changes nothing.
#include <string_view>

namespace engine {
class GameObject;
}

namespace petloom {

void InstallRoadObjects();

// The decorator InstallRoadObjects sets on the module templates (exposed for tests).
void DecorateFixedRoadObject(std::string_view role, std::string_view group, engine::GameObject& obj);

}  // namespace petloom
