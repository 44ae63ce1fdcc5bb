// The monster dex: which forms a player has reached, the screen's selection (a model
// for a reached form, the silhouette and "???" otherwise), a form that has no model,
// and the spawn point facing the light.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/render/draw_list.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/meta/monster_dex.h"
#include "game/meta/monster_dex_build.h"
#include "game/meta/monster_dex_entries.h"
#include "game/meta/monster_item_dex.h"
#include "game/pets/pet_look.h"
#include "tests/game/shop_test_support.h"
#include "tests/support/alloc_counter.h"

using namespace petloom;

namespace {

// Builds a pet in memory, with no world or configuration, so the unlock rule can be tested alone.
// With forms = 3 its model names are "tpl.f0", "tpl.f1" and "tpl.f2".
PetSO pet(bool follower, bool owned, int level, int forms) {
  PetSO p;
  p.isPetFollow = follower;
  p.currentPetData.isPetUnlock = owned;
  p.currentPetData.currentLevelPet = level;
  for (int f = 0; f < forms; ++f) p.pokemons.push_back("tpl.f" + std::to_string(f));
  return p;
}

struct RuleCase {
  const char* name;
  bool follower, owned;
  int level, forms;
  // Expected form indices in ascending order. The test collects them in a rising loop and compares
  // whole vectors, so the order matters.
  std::vector<int> reached;
};
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class DexRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(DexRule, ReachedFormsFollowTheLevelAndTheKindOfPet) {
  const RuleCase c = GetParam();
  const PetSO p = pet(c.follower, c.owned, c.level, c.forms);
  std::vector<int> reached;
  // Starts one below the first form and ends one past the last. For four forms it probes -1 to 4,
  // so an out-of-range index reported as unlocked would show up in the list.
  for (int f = -1; f <= c.forms; ++f)
    if (MonsterDexUnlocked(p, f)) reached.push_back(f);
  EXPECT_EQ(reached, c.reached);
}

// A nest pet reaches the forms below its level and a follower also the form equal to it: at level
// 2 that is {0, 1} against {0, 1, 2}, at level 0 nothing against {0}. Level 9 with three forms
// stops at form 2, and a pet that is not owned reaches none whatever its level.
INSTANTIATE_TEST_SUITE_P(
    Pets, DexRule,
    ::testing::Values(RuleCase{"NestPetLevel2FourForms", false, true, 2, 4, {0, 1}},
                      RuleCase{"FollowerLevel2FourForms", true, true, 2, 4, {0, 1, 2}},
                      RuleCase{"FollowerNotOwned", true, false, 2, 4, {}},
                      RuleCase{"NestPetNotOwned", false, false, 2, 4, {}},
                      RuleCase{"NestPetLevel0", false, true, 0, 4, {}},
                      RuleCase{"FollowerLevel0", true, true, 0, 3, {0}},
                      RuleCase{"LevelPastTheLastForm", true, true, 9, 3, {0, 1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// A catalogue of three pets with three forms each: pet 0 a nest pet not owned (so
// entry 0 is locked), pet 1 a follower, pet 2 a nest pet.
class DexScreenTest : public shop_test::ShopFixture {
 protected:
  MonsterDex* dex = nullptr;
  // Build() hands the screen the address of this member, so it has to outlive the screen's use of
  // it. Tests that need another direction set it before Build().
  engine::LightParams light;

  void SetUp() override {
    ShopFixture::SetUp();
    MakeCatalogue({.skins = 1, .pets = 3, .followers = {1}});
    for (auto& p : cfg().petDatas) {
      // Turns off the default unlock, so that a pet counts as owned here after Own() and not
      // before.
      p->isUnlockDefault = false;
      p->pokemons = {"tpl.a", "tpl.b", "tpl.c"};
    }
  }
  // The dex is lit by `light`, which the test controls.
  void Build() { dex = &BuildMonsterDexScreen(world.w(), nullptr, {.mainLight = &light, .onBack = {}}); }
  // Changes the configuration and does not touch the dex. An open screen is not told; the change
  // is picked up when the screen is shown.
  void Own(int id, int level) {
    cfg().Pet(id)->SetIsPetUnlock(true);
    cfg().Pet(id)->SetCurrentLevelPet(level);
  }
  void Open() {
    dex->Show();
    run(0.1f);
  }
  std::string shownName() const {
    const engine::Text* t = dex->NameText();
    return t ? t->text : std::string("<none>");
  }
  // Counts over all entries rather than looking at the selected one, so a model left showing from
  // an earlier selection is noticed. An entry may have no model, hence the null test.
  int activeModels() const {
    int n = 0;
    for (int i = 0; i < static_cast<int>(dex->Entries().size()); ++i)
      if (dex->ModelOf(i) && dex->ModelOf(i)->activeSelf()) ++n;
    return n;
  }
};

TEST_F(DexScreenTest, ListsEveryFormOfEveryPetInCatalogueOrder) {
  Build();
  // Stops the test on a wrong size, since the loop below indexes both lists up to 8.
  ASSERT_EQ(dex->monsterList().size(), 9u);
  for (int e = 0; e < 9; ++e) {
    EXPECT_EQ(dex->monsterList()[e]->id, e);
    // Entries run pet by pet with three forms each, so index = pet * 3 + form. Entry 5 is pet 1,
    // form 2.
    EXPECT_EQ(dex->Entries()[e].pet, e / 3);
    EXPECT_EQ(dex->Entries()[e].form, e % 3);
    EXPECT_EQ(dex->monsterList()[e]->name, "Pet" + std::to_string(e / 3));
  }
}

TEST_F(DexScreenTest, OpensOnALockedEntry0WithTheSilhouetteAndNoModel) {
  // Pet 1 has reached forms, yet the screen must still open on entry 0 instead of looking for the
  // first unlocked one.
  Own(1, 1);
  Build();
  Open();
  EXPECT_EQ(dex->Selected(), 0);
  EXPECT_TRUE(dex->SilhouetteShown());
  EXPECT_EQ(shownName(), "???");
  EXPECT_EQ(dex->currentPet(), nullptr);
  EXPECT_EQ(activeModels(), 0);
  const MonsterItemDex& first = *dex->monsterList()[0];
  EXPECT_TRUE(first.LockShown());
  EXPECT_EQ(first.IconImage()->color, engine::Color(0, 0, 0, 1)) << "the icon as a black silhouette";
  ASSERT_NE(dex->DemoImg(), nullptr);
  EXPECT_EQ(dex->DemoImg()->color, engine::Color(0, 0, 0, 1));
}

struct SelectCase {
  const char* name;
  int entry;
  bool model;
  const char* shown;
};
void PrintTo(const SelectCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter through WithParamInterface because the fixture is already a gtest Test;
// TestWithParam would bring in a second Test base.
class DexSelect : public DexScreenTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(DexSelect, AReachedEntryShowsItsModelAndNameALockedOneNeither) {
  const SelectCase c = GetParam();
  Own(1, 1);  // follower at level 1: forms 0 and 1
  Own(2, 1);  // nest pet at level 1: form 0
  Build();
  Open();
  dex->OnSelectPet(4);  // a model first, so a locked selection must take it away
  // Without a model showing first, the locked cases would pass even if selecting never hid
  // anything.
  ASSERT_NE(dex->currentPet(), nullptr);
  // Goes through the entry's button, so the wiring from click to selection is covered as well as
  // the selection itself.
  dex->monsterList()[static_cast<size_t>(c.entry)]->Btn()->click();
  EXPECT_EQ(dex->Selected(), c.entry);
  EXPECT_EQ(shownName(), c.shown);
  EXPECT_EQ(dex->SilhouetteShown(), !c.model);
  EXPECT_EQ(activeModels(), c.model ? 1 : 0);
  if (c.model) EXPECT_EQ(dex->currentPet(), dex->ModelOf(c.entry));
  else EXPECT_EQ(dex->currentPet(), nullptr);
}

// With three forms per pet, entries 4 and 5 are pet 1's forms 1 and 2, of which a follower at
// level 1 reaches the first. Entries 6 and 7 are pet 2's forms 0 and 1, where a nest pet at level
// 1 reaches form 0. Entry 1 belongs to pet 0, which is never owned here.
INSTANTIATE_TEST_SUITE_P(Entries, DexSelect,
                         ::testing::Values(SelectCase{"FollowerForm1", 4, true, "Pet1"},
                                           SelectCase{"FollowerForm2PastItsLevel", 5, false, "???"},
                                           SelectCase{"NestPetForm0", 6, true, "Pet2"},
                                           SelectCase{"NestPetForm1AtLevel1", 7, false, "???"},
                                           SelectCase{"PetNotOwned", 1, false, "???"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DexScreenTest, OpeningAgainRefreshesWhatWasReachedWhileClosed) {
  Build();
  Open();
  EXPECT_FALSE(dex->monsterList()[3]->unlocked);
  dex->Hide();
  // A follower at level 0 has reached form 0, which is entry 3. The change is made while the
  // screen is hidden, so the second Show() has to refresh the list.
  Own(1, 0);
  Open();
  EXPECT_TRUE(dex->monsterList()[3]->unlocked);
  EXPECT_FALSE(dex->monsterList()[3]->LockShown());
  EXPECT_EQ(dex->Selected(), 0) << "every opening starts on entry 0";
}

TEST_F(DexScreenTest, TheModelTurnsWhileShown) {
  // Pet 0 is a nest pet, so level 1 unlocks form 0. That is entry 0, the one selected on opening,
  // and no further selection is needed to get a model.
  Own(0, 1);
  Build();
  Open();
  engine::GameObject* m = dex->currentPet();
  ASSERT_NE(m, nullptr);
  const float before = m->transform().localEulerAngles().y;
  run(1.0f);
  const float turned = m->transform().localEulerAngles().y - before;
  // The angle may wrap during the second: a reading that goes from 350 to 20 gives -330, and
  // adding 360 before the modulo turns it into 30. The tolerance allows for whole frames not
  // adding up to exactly one second.
  EXPECT_NEAR(std::fmod(turned + 360.0f, 360.0f), MonsterDex::kTurnDegreesPerSecond, 3.0f);
}

TEST_F(DexScreenTest, TurningAndSelectingBetweenReachedFormsAllocateNothing) {
  // At level 2 the follower has reached entries 3, 4 and 5, while entry 0 stays locked. The rounds
  // below therefore switch between models and also to and from the silhouette.
  Own(1, 2);
  Build();
  Open();
  for (int e : {3, 4, 5, 0, 3}) dex->OnSelectPet(e);  // each model and text shown once
  run(0.5f);
  const auto before = alloc_counter::count();
  for (int i = 0; i < 3; ++i)
    for (int e : {3, 4, 5, 0}) {
      dex->OnSelectPet(e);
      // A frame after each selection puts the turning and drawing of the new choice inside the
      // measured stretch too.
      world.engine->frame(1.0f / 60.0f);
    }
  EXPECT_EQ(alloc_counter::count() - before, 0u);
  EXPECT_EQ(dex->Selected(), 0);
}

TEST_F(DexScreenTest, TheUnlockPresentationPulsesTheSilhouetteThenRevealsEntry1) {
  Build();
  Open();
  // Nothing is owned in this test, so the reveal of entry 1 comes from the presentation itself. It
  // selects the entry at once but keeps the model back until the pulsing ends, between 0.6 and 1.4
  // seconds in.
  dex->UnlockMonster();
  EXPECT_EQ(dex->Selected(), 1);
  EXPECT_TRUE(dex->SilhouetteShown());
  EXPECT_EQ(dex->currentPet(), nullptr);
  run(0.6f);
  EXPECT_TRUE(dex->SilhouetteShown()) << "still pulsing";
  run(0.8f);
  EXPECT_FALSE(dex->SilhouetteShown());
  EXPECT_EQ(dex->currentPet(), dex->ModelOf(1));
  EXPECT_EQ(shownName(), "Pet0") << "entry 1 is the second form of pet 0";
}

TEST_F(DexScreenTest, AFormWithoutAModelShowsTheStandInWarnedOnceAndCheckedByContent) {
  cfg().Pet(1)->pokemons[2].clear();  // names no model
  // A body plan with nothing at form 1: form 1 of every pet has no figure.
  PetLookLibrary::SetInstance(std::make_unique<PetLookLibrary>(PetLookLibrary::FromJson(engine::Json::parse(R"({
    "default": {"palette": "mint", "archetype": "default"},
    "palettes": {"mint": {"body": "#80e0b0", "belly": "#e0fff0", "accent": "#208060", "eye": "#202020"}},
    "archetypes": {"default": {"parts": [{"name": "body", "mesh": "sphere", "scale": 1, "color": "body", "until": 0},
                                      {"name": "head", "mesh": "sphere", "scale": 0.5, "color": "body", "until": 0},
                                      {"name": "tail", "mesh": "sphere", "scale": 0.2, "color": "body", "from": 2}]}}
  })"))));
  // gtest evaluates the streamed message on failure alone, so front() is not called on an empty
  // list.
  ASSERT_TRUE(PetLookLibrary::Instance().loadProblems.empty()) << PetLookLibrary::Instance().loadProblems.front();
  ASSERT_EQ(PetLookLibrary::Instance().archetypes().size(), 1u);
  Own(1, 2);
  std::vector<std::string> warned;
  {
    // The capture covers building, opening and selecting, with entries 3 and 4 chosen twice, so a
    // warning repeated at selection would raise the counts below. The warnings are copied out
    // before the capture ends.
    engine::LogCapture log;
    Build();
    Open();
    for (int e : {3, 4, 5, 4, 3}) dex->OnSelectPet(e);
    warned = log.warnings();
  }
  std::vector<std::string> problems;
  const int added = CheckMonsterDexContent(cfg(), PetLookLibrary::Instance(), problems);
  // The library is shared by the whole process, so the default is restored for later tests. The
  // content check above reads the instance and has to come first; the dex checks below rely on
  // what was made at build.
  PetLookLibrary::ResetInstance();

  const auto countFor = [&](const std::string& what) {
    return std::count_if(warned.begin(), warned.end(), [&](const std::string& w) { return w.find(what) != std::string::npos; });
  };
  EXPECT_EQ(countFor("form 1 has no model"), 3) << "one warning per pet, at build, none at selection";
  EXPECT_EQ(countFor("pet 1 \"Pet1\" form 2 has no model named"), 1);
  EXPECT_TRUE(dex->HasOwnModel(3));
  EXPECT_FALSE(dex->HasOwnModel(4));
  EXPECT_FALSE(dex->HasOwnModel(5));
  dex->OnSelectPet(4);
  ASSERT_NE(dex->currentPet(), nullptr) << "the stand-in shows in place of the missing model";
  EXPECT_EQ(dex->currentPet()->name(), "StandIn");
  EXPECT_EQ(shownName(), "Pet1");
  EXPECT_EQ(added, 4);  // form 1 of each of three pets, and pet 1's form 2
  ASSERT_EQ(problems.size(), 4u);
  EXPECT_NE(std::find(problems.begin(), problems.end(),
                      "pets.json /pets/1/pokemons/2: the battle form names no model; the monster dex shows a stand-in"),
            problems.end());
}

struct LightCase {
  const char* name;
  engine::vec3 direction;
};
void PrintTo(const LightCase& c, std::ostream* os) { *os << c.name; }

class DexLight : public DexScreenTest, public ::testing::WithParamInterface<LightCase> {};

TEST_P(DexLight, TheSpawnPointFacesBackAlongTheLightTiltedUp) {
  const LightCase c = GetParam();
  light.direction = c.direction;
  Build();
  Open();
  const engine::vec3 fwd = dex->SpawnPoint()->transform().forward();
  // Compares headings on the ground plane, so the light needs a horizontal part: normalising the
  // flattened form of a straight-down direction would divide by zero. A dot product of -1 means
  // the two headings are opposite.
  const engine::vec2 along = glm::normalize(engine::vec2(c.direction.x, c.direction.z));
  const engine::vec2 flat = glm::normalize(engine::vec2(fwd.x, fwd.z));
  EXPECT_NEAR(glm::dot(along, flat), -1.0f, 1e-4f) << "faces back towards where the light comes from";
  // The forward vector has length 1, so its height is the sine of the pitch, about 0.766 at 50
  // degrees. The cases use different light slopes to show that the pitch does not depend on them.
  EXPECT_NEAR(fwd.y, std::sin(glm::radians(50.0f)), 1e-4f) << "pitched 50 degrees up";
}

INSTANTIATE_TEST_SUITE_P(Lights, DexLight,
                         ::testing::Values(LightCase{"FromBehindLeft", {-0.35f, -1.0f, -0.45f}},
                                           LightCase{"FromTheSide", {1.0f, -0.5f, 0.0f}},
                                           LightCase{"FromTheFront", {0.2f, -2.0f, 1.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
