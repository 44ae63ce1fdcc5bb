// The bot's choice of the following pet: it keeps a follower that can still level and
// moves on, in catalogue order, to an owned follower that can, once it has maxed out.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/data/pet_so.h"
#include "game/meta/pet_select_autoplay.h"

using namespace petloom;

namespace {

// A pet with two feeding levels at `level`; owned or not, follower or nest pet.
std::unique_ptr<PetSO> pet(int id, bool follower, bool owned, int level) {
  auto p = std::make_unique<PetSO>();
  p->petID = id;
  p->isPetFollow = follower;
  p->petData.levelUpRequired.resize(2);
  p->currentPetData.isPetUnlock = owned;
  p->currentPetData.currentLevelPet = level;
  return p;
}

struct FollowerCase {
  const char* name;
  int current;
  int want;
};

TEST(NextFollowerToRaise, KeepsAGrowingFollowerAndOtherwiseTakesTheFirstOwnedOneThatCanGrow) {
  std::vector<std::unique_ptr<PetSO>> owned;
  owned.push_back(pet(0, true, true, 2));   // maxed follower
  owned.push_back(pet(1, true, false, 0));  // not owned
  owned.push_back(pet(2, false, true, 0));  // a nest pet: never followed
  owned.push_back(pet(3, true, true, 1));   // can grow
  owned.push_back(pet(4, true, true, 0));   // can grow
  owned.push_back(pet(5, true, true, 2));   // maxed
  std::vector<const PetSO*> pets;
  for (const auto& p : owned) pets.push_back(p.get());
  const FollowerCase cases[] = {
      {"current can still level: keep it", 4, -1},
      {"current maxed: the first owned follower that can level", 0, 3},
      {"current maxed at the end: back to the first that can", 5, 3},
      {"no follower stored (-1): the first that can", -1, 3},
      {"a stored index past the catalogue: the first that can", 40, 3},
      {"a nest pet stored as the follower: a real follower", 2, 3},
  };
  for (const FollowerCase& c : cases) EXPECT_EQ(NextFollowerToRaise(pets, c.current), c.want) << c.name;

  owned[3]->currentPetData.currentLevelPet = 2;
  owned[4]->currentPetData.currentLevelPet = 2;
  EXPECT_EQ(NextFollowerToRaise(pets, 0), -1) << "every owned follower maxed: nothing to change";
  pets[4] = nullptr;
  EXPECT_EQ(NextFollowerToRaise(pets, 4), -1) << "a missing catalogue entry is skipped";
}

}  // namespace
