// The nest rules of --check-content on small documents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/endgame/nest_content_check.h"

using namespace petloom;

// Gives CheckNestRules small nests and pets documents written inline and compares the problems it
// appends to the output list word for word. Each table row has its own fresh list, so nothing
// carries over between rows. All rows share one pet list, in which pet 0 is a follower and pets 1
// and 2 may live in nests, so an id such as 7 or 9 names no pet. The second test keeps the nests
// simple and makes the pet list itself odd.
TEST(NestContentCheck, NamesEachBadNestAndPassesAGoodSet) {
  const engine::Json pets = engine::Json::parse(
      R"({"pets": [{"petID": 0, "isPetFollow": true}, {"petID": 1}, {"petID": 2}]})");
  struct Case {
    const char* name;
    const char* nests;
    std::vector<std::string> problems;
  } cases[] = {
      {"good", R"({"nests": [{"id": "a", "land": 1, "petOnNest": 1}, {"id": "b", "land": 2, "petOnNest": 2}]})", {}},
      {"negative pet", R"({"nests": [{"id": "a", "land": 1, "petOnNest": -1}]})",
       {"config/nests.json /nests/0/petOnNest: a nest must have a pet (a negative petOnNest leaves its trainer's win "
        "without an egg)"}},
      {"follower pet", R"({"nests": [{"id": "a", "land": 1, "petOnNest": 0}]})",
       {"config/nests.json /nests/0/petOnNest: pet 0 is a follower pet, not a nest pet"}},
      {"missing pet", R"({"nests": [{"id": "a", "land": 1, "petOnNest": 7}]})",
       {"config/nests.json /nests/0/petOnNest: pet 7 does not exist"}},
      {"pet in two nests", R"({"nests": [{"id": "a", "land": 1, "petOnNest": 1}, {"id": "b", "land": 2, "petOnNest": 1}]})",
       {"config/nests.json /nests/1/petOnNest: pet 1 already lives in nest 0 (they would share one record)"}},
      {"too many on an island",
       R"({"nests": [{"land": 1, "petOnNest": 1}, {"land": 1, "petOnNest": 2}, {"land": 1, "petOnNest": 9}]})",
       {"config/nests.json /nests/2/petOnNest: pet 9 does not exist",
        "config/nests.json /nests/2/land: island 1 has places for 2 nests"}},
      {"no island", R"({"nests": [{"land": 6, "petOnNest": 1}]})",
       {"config/nests.json /nests/0/land: island 6 does not exist (1..5)"}},
      // Values of the wrong kind are named problems, not a stop of the check.
      {"pet and island as text", R"({"nests": [{"land": "1", "petOnNest": "2"}]})",
       {"config/nests.json /nests/0/petOnNest: must be a whole number (the pet's place in the pet list)",
        "config/nests.json /nests/0/land: must be a whole number (the island, 1..5)"}},
      {"fractions and huge numbers", R"({"nests": [{"land": 1.5, "petOnNest": 1e300}, {"land": 2.0, "petOnNest": 2.0}]})",
       {"config/nests.json /nests/0/petOnNest: must be a whole number (the pet's place in the pet list)",
        "config/nests.json /nests/0/land: must be a whole number (the island, 1..5)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> out;
    const int errors = CheckNestRules(engine::Json::parse(c.nests), pets, out);
    // The vectors are compared in order, so within one nest the pet's problem must come before the
    // island's. In "too many on an island" the third nest breaks both rules and both are reported:
    // a missing pet does not stop its nest from counting as the third on island 1.
    EXPECT_EQ(out, c.problems);
    EXPECT_EQ(errors, static_cast<int>(c.problems.size()));
  }
}

// The three nests point at the three entries in turn: a bare number, a record whose follower flag
// is text, and a real follower.
TEST(NestContentCheck, APetListOfOddEntriesIsReadNotTrusted) {
  const engine::Json pets = engine::Json::parse(R"({"pets": [7, {"isPetFollow": "yes"}, {"isPetFollow": true}]})");
  std::vector<std::string> out;
  const int errors = CheckNestRules(
      engine::Json::parse(R"({"nests": [{"petOnNest": 0}, {"petOnNest": 1}, {"petOnNest": 2, "land": 2}]})"), pets,
      out);
  // Nest 1 is absent here: the text "yes" does not make pet 1 a follower. Nests 0 and 1 also have
  // no land, and that adds no problem.
  EXPECT_EQ(out, (std::vector<std::string>{"config/nests.json /nests/0/petOnNest: pet 0 is not a pet record",
                                           "config/nests.json /nests/2/petOnNest: pet 2 is a follower pet, not a nest pet"}));
  EXPECT_EQ(errors, 2);
}
