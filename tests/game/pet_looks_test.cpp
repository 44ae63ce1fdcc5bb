// The pets' looks: every shipped pet and form builds a posable model, forms grow and
// gain features, bad palette or archetype names fall back with a named warning, and
// the pet on the cart changes its figure when the follower changes or levels up.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animators.h"
#include "engine/log/log.h"
#include "engine/render/color_parse.h"
#include "engine/render/mesh_library.h"
#include "engine/render/model_renderer.h"
#include "engine/render/model_rig.h"
#include "engine/scene/game_object.h"
#include "game/core/gameplay_controller.h"
#include "game/data/content_rules.h"
#include "game/data/game_configs_so.h"
#include "game/data/pet_so.h"
#include "game/data/preferences_manager.h"
#include "game/pets/pet_follow_look.h"
#include "game/pets/pet_look.h"
#include "game/runner/monster_scene_setup.h"
#include "game/runner/player_pet_follow_controller.h"
#include "tests/game/runner_test_support.h"

using namespace petloom;
using engine::vec3;

namespace {

// Builds models through PetLookLibrary and reads their parts, heights and colours. A look comes
// from the pet's name or id, which picks the body plan, its palette name, which picks the colours,
// and the form number, which sets growth and features. The shipped library is checked pet by pet,
// while a small one written below gives numbers that can be worked out by hand. The last tests
// send PetFollowChangedAction to a pet on the cart and look at the figure it shows. All models
// share this one mesh library.
const engine::MeshLibrary& meshes() {
  static const engine::MeshLibrary lib;
  return lib;
}

float height(const engine::Model& m) { return m.boundsMax.y - m.boundsMin.y; }

// Returns a pointer into the model's own part list, or null for an unknown name. It is valid only
// as long as that model lives, so a result taken from a temporary model must be used within the
// same expression.
const engine::ModelPart* part(const engine::Model& m, std::string_view name) {
  int i = m.findPart(name);
  return i < 0 ? nullptr : &m.parts[static_cast<size_t>(i)];
}

// The weights add up to 1, so a grey keeps its own value and forms can be compared by brightness
// whatever their hue.
float luminance(engine::Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// A small library: one palette, one archetype with a feature from form 1.
engine::Json smallLibrary() {
  // "Odd" names an archetype that is not in the list, for the fallback tests. "fish" has no growth
  // list, and the horn appears from form 1, so form 0 of "blob" has three parts and form 1 has
  // four.
  return engine::Json::parse(R"({
    "default": {"palette": "mint", "archetype": "blob"},
    "palettes": {"mint": {"body": "#80e0b0", "belly": "#e0fff0", "accent": "#208060", "eye": "#202020"},
                 "plum": {"body": "#a04080", "belly": "#f0d0e0", "accent": "#602040", "eye": "#202020"}},
    "archetypes": {
      "blob": {"growth": [1.0, 1.5], "parts": [
        {"name": "body", "mesh": "sphere", "pos": [0, 0.5, 0], "scale": 1, "color": "body"},
        {"name": "head", "mesh": "sphere", "pos": [0, 1.2, 0], "scale": 0.6, "color": "body"},
        {"name": "left_foot", "mesh": "sphere", "pos": [-0.2, 0.05, 0], "scale": 0.2, "color": "accent"},
        {"name": "horn", "mesh": "cone", "pos": [0, 1.5, 0], "scale": 0.2, "color": "accent", "from": 1, "grow": 0.5}]},
      "fish": {"parts": [{"name": "body", "mesh": "sphere", "pos": [0, 0.5, 0], "scale": [1, 0.6, 1.4], "color": "body"},
                         {"name": "head", "mesh": "sphere", "pos": [0, 0.6, 0.7], "scale": 0.5, "color": "accent"}]}
    },
    "pets": {"Listed": "fish", "Odd": "nosuch"}
  })");
}

// Fills in just the fields that choose a look; the pet has no form data of its own.
PetSO makePet(int id, std::string name, std::string palette) {
  PetSO p;
  p.petID = id;
  p.petName = std::move(name);
  p.palette = std::move(palette);
  return p;
}

}  // namespace

// The log is captured from the start and must hold no warning at the end, so a shipped pet that
// falls back to a default look fails here even though its model still builds. Adding a pet means
// raising the count of 33.
TEST(PetLooks, EveryShippedPetAndFormBuildsAPosableDistinctModel) {
  engine::LogCapture log;
  const auto& cfg = GameConfigsSO::Instance();
  const auto& looks = PetLookLibrary::Instance();
  ASSERT_EQ(cfg.petDatas.size(), 33u);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(looks.loadProblems.empty()) << looks.loadProblems.front();

  engine::Engine engine;
  std::set<std::pair<std::string, std::string>> looksSeen;
  for (const auto& pet : cfg.petDatas) {
    // Each pet adds its pair of body plan and palette. Two pets with the same pair would leave the
    // set one short of the number of pets, which the check after the loop finds.
    looksSeen.insert({looks.ArchetypeNameOf(*pet), pet->palette});
    ASSERT_GE(pet->pokemonData.size(), 3u);
    for (int f = 0; f < static_cast<int>(pet->pokemonData.size()); ++f) {
      const engine::Model model = looks.BuildPetModel(*pet, f, meshes());
      ASSERT_NE(part(model, "body"), nullptr) << pet->petName << " form " << f;
      ASSERT_NE(part(model, "head"), nullptr) << pet->petName << " form " << f;
      EXPECT_GE(model.boundsMin.y, -0.01f) << pet->petName << ": stands on the ground";
      auto& rig = engine::spawnModelRig(engine.world(), nullptr, model, "Rig");
      // The rig names its nodes by role and not by part name: the part "body" becomes "Body", and
      // legs or feet become "LegL" and "LegR". Posing depends on these nodes being there.
      for (const char* role : {"Body", "Head"}) EXPECT_NE(rig.findDeep(role), nullptr) << pet->petName << " " << role;
      EXPECT_TRUE(rig.findDeep("LegL") && rig.findDeep("LegR")) << pet->petName << ": legs or feet to pose";
      engine.world().destroy(rig);
    }
    // Followers are left out, as an egg is a matter of the nest pets. The egg's body takes the
    // palette's belly colour, not its body colour.
    if (!pet->isPetFollow) {
      const engine::Model egg = looks.BuildEggModel(*pet, meshes());
      ASSERT_NE(part(egg, "body"), nullptr) << pet->petName;
      EXPECT_EQ(part(egg, "body")->material.baseColor, looks.FindPalette(pet->palette)->slots.at("belly"))
          << pet->petName << ": the egg wears the pet's palette";
    }
    engine.frame(0.02f);
  }
  EXPECT_EQ(looksSeen.size(), cfg.petDatas.size()) << "no two pets share a body plan and a palette";
  EXPECT_TRUE(log.warnings().empty()) << log.warnings().front();
  std::vector<const PetSO*> pets;
  // Plain pointers to pets that the catalogue still owns; it must not be reset while they are in
  // use.
  for (const auto& p : cfg.petDatas) pets.push_back(p.get());
  const auto problems = CheckPetLookRules(looks, pets);
  EXPECT_TRUE(problems.empty()) << problems.front();
}

// Compares the first three forms of each pet. Every form must be over 10% taller than the one
// before, have no fewer parts and be no brighter; the small tolerance allows equal brightness.
// From first to last at least two parts must be added, so a first form of 6 needs a last form of 8
// or more.
TEST(PetLooks, FormsGrowGainFeaturesAndDeepenInColour) {
  const auto& cfg = GameConfigsSO::Instance();
  const auto& looks = PetLookLibrary::Instance();
  for (const auto& pet : cfg.petDatas) {
    std::vector<engine::Model> forms;
    for (int f = 0; f < 3; ++f) forms.push_back(looks.BuildPetModel(*pet, f, meshes()));
    for (int f = 1; f < 3; ++f) {
      EXPECT_GT(height(forms[f]), height(forms[f - 1]) * 1.1f) << pet->petName << " form " << f;
      EXPECT_GE(forms[f].parts.size(), forms[f - 1].parts.size()) << pet->petName << " form " << f;
      EXPECT_LT(luminance(part(forms[f], "body")->material.baseColor),
                luminance(part(forms[f - 1], "body")->material.baseColor) + 1e-4f)
          << pet->petName << " form " << f;
    }
    EXPECT_GT(forms[2].parts.size(), forms[0].parts.size() + 1) << pet->petName << ": new features by the last form";
    // Same creature: every part of the first form that is not a baby feature stays.
    int kept = 0;
    // Each comparison adds 1 when the part is still there. One part may go missing, which leaves
    // room for a single baby feature.
    for (const auto& p : forms[0].parts) kept += part(forms[2], p.name) != nullptr;
    EXPECT_GE(kept, static_cast<int>(forms[0].parts.size()) - 1) << pet->petName;
  }
}

// A pet whose name is not listed gets its body plan from its id, while a listed name wins over the
// id, as "Listed" with id 5 shows.
TEST(PetLooks, SmallLibraryComposesPaletteGrowthAndFeatures) {
  const auto lib = PetLookLibrary::FromJson(smallLibrary());
  EXPECT_TRUE(lib.loadProblems.empty()) << lib.loadProblems.front();
  const PetSO pet = makePet(0, "Unlisted", "plum");  // id 0 picks "blob" (sorted: blob, fish)
  EXPECT_EQ(lib.ArchetypeNameOf(pet), "blob");
  const auto f0 = lib.BuildPetModel(pet, 0, meshes());
  const auto f1 = lib.BuildPetModel(pet, 1, meshes());
  const auto f3 = lib.BuildPetModel(pet, 3, meshes());
  EXPECT_EQ(part(f0, "horn"), nullptr);
  ASSERT_NE(part(f1, "horn"), nullptr);
  // Growth moves parts as well as enlarging them: the head goes from 1.2 to 1.8 at form 1, so it
  // stays on the larger body.
  EXPECT_NEAR(part(f1, "head")->position.y, 1.2f * 1.5f, 1e-5f);
  // The horn's scale is 0.2 times the form's growth of 1.5, times 1.5 again for its own "grow" of
  // 0.5, which gives 0.45.
  EXPECT_NEAR(part(f1, "horn")->scale.x, 0.2f * 1.5f * 1.5f, 1e-5f) << "growth times its own growth per form";
  EXPECT_EQ(part(f0, "body")->material.baseColor, *engine::parseHexColor("#a04080"));
  // "blob" lists growth for forms 0 and 1 only, so form 3 lies beyond the list and must still come
  // out taller.
  EXPECT_GT(height(f3), height(f1)) << "forms past the data keep growing";
  EXPECT_EQ(lib.ArchetypeNameOf(makePet(5, "Listed", "mint")), "fish");
}

struct BadLookCase {
  const char* name;
  const char* petName;
  const char* palette;
  const char* field;       // named in the warning
  const char* checkerHit;  // named by the content rule
};
// GoogleTest finds this function by the argument's type and prints the case name in place of the
// raw bytes of the struct.
void PrintTo(const BadLookCase& c, std::ostream* os) { *os << c.name; }

class BadLooks : public ::testing::TestWithParam<BadLookCase> {};

// One bad field is wrong in each case: the palette or the body plan. The other is valid, so
// exactly one warning and one content problem are expected.
TEST_P(BadLooks, FallBackToTheDefaultLookWithOneWarningNamingPetAndField) {
  const BadLookCase c = GetParam();
  const auto lib = PetLookLibrary::FromJson(smallLibrary());
  const PetSO pet = makePet(0, c.petName, c.palette);  // id 0: the same body plan as the reference when listed nowhere
  const auto reference = lib.BuildPetModel(makePet(0, "Unlisted", "mint"), 0, meshes());  // the default look
  // Capture starts after the reference is built, so the count covers the bad pet alone.
  engine::LogCapture log;
  const auto model = lib.BuildPetModel(pet, 0, meshes());
  // A second form meets the same bad name again and must not add a second warning.
  lib.BuildPetModel(pet, 1, meshes());
  ASSERT_EQ(log.warnings().size(), 1u) << "warned once per pet and field";
  EXPECT_TRUE(log.contains(engine::LogLevel::Warn, c.petName));
  EXPECT_TRUE(log.contains(engine::LogLevel::Warn, c.field));
  // The loop below indexes both lists with one counter, so different sizes have to stop the test
  // first.
  ASSERT_EQ(model.parts.size(), reference.parts.size());
  for (size_t i = 0; i < model.parts.size(); ++i) {
    EXPECT_EQ(model.parts[i].name, reference.parts[i].name);
    EXPECT_EQ(model.parts[i].material.baseColor, reference.parts[i].material.baseColor) << model.parts[i].name;
  }
  const auto problems = CheckPetLookRules(lib, {&pet});
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find(c.checkerHit), std::string::npos) << problems[0];
}

// The case names become part of the test names, which may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BadLooks,
                         ::testing::Values(BadLookCase{"unknown_palette", "Unlisted", "nosuch", "palette",
                                                       "pets.json /pets/0/palette"},
                                           BadLookCase{"unknown_archetype", "Odd", "mint", "archetype",
                                                       "pet_looks.json /pets/Odd"}),
                         [](const auto& info) { return std::string(info.param.name); });

// However little of a document is usable, even when its root is an array, a model with a body and
// a head must come out. The problem is searched for among all that were reported, so a document
// may report others as well.
TEST(PetLooks, BrokenDocumentsGiveTheBuiltInLookAndNamedProblems) {
  struct Case {
    const char* json;
    const char* problem;
  };
  const Case cases[] = {
      {R"([1, 2])", "pet_looks.json /: expected an object"},
      {R"({"palettes": {"a": {"body": "nope"}}, "archetypes": {}})", "/palettes/a/body"},
      {R"({"palettes": {}, "archetypes": {"x": {"parts": [{"name": "body", "mesh": "blob"}]}}})",
       "/archetypes/x/parts/0/mesh"},
      {R"({"palettes": {}, "archetypes": {}, "default": {"palette": "gone"}})", "/default/palette"},
      {R"({"palettes": {}, "archetypes": {"headless": {"parts": [{"name": "body"}]}}})", "/archetypes/headless/parts"},
  };
  for (const auto& c : cases) {
    engine::LogCapture quiet;
    const auto lib = PetLookLibrary::FromJson(engine::Json::parse(c.json));
    EXPECT_TRUE(std::any_of(lib.loadProblems.begin(), lib.loadProblems.end(),
                            [&](const std::string& p) { return p.find(c.problem) != std::string::npos; }))
        << c.problem;
    const auto model = lib.BuildPetModel(makePet(1, "Any", "any"), 0, meshes());
    EXPECT_NE(part(model, "body"), nullptr) << c.problem;
    EXPECT_NE(part(model, "head"), nullptr) << c.problem;
  }
}

// The catalogue is shared by the whole process, so it is reset before the change, to start from
// shipped data, and again afterwards, to drop the bad palette.
TEST(PetLooks, TheContentCheckerNamesAPetWithAnUnknownPalette) {
  GameConfigsSO::ResetInstance();
  auto& cfg = GameConfigsSO::Instance();
  cfg.petDatas[4]->palette = "no-such-palette";
  // The problems are collected as strings before the second reset, since cfg refers to the
  // instance that the reset replaces.
  const auto problems = CheckCatalogueRules(cfg);
  GameConfigsSO::ResetInstance();
  EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [](const std::string& p) {
    return p.find("pets.json /pets/4/palette") != std::string::npos && p.find("no-such-palette") != std::string::npos;
  }));
}

// ---------------------------------------------------------------- the pet on the cart

class PetFollowLookTest : public ::testing::Test {
 protected:
  runner_test::World world;
  std::unique_ptr<engine::Animators> animators;
  GameConfigsSO* cfg = nullptr;

  void SetUp() override {
    // Gives each test pets without levels set by another one. The pointer is taken after the reset
    // because it would not follow a later one.
    GameConfigsSO::ResetInstance();
    cfg = &GameConfigsSO::Instance();
    animators = std::make_unique<engine::Animators>(*world.engine);
  }
  void TearDown() override {
    // The animators work on the world's engine and go first, while the world is still whole.
    animators.reset();
    GameConfigsSO::ResetInstance();
  }
  // Also looks at inactive renderers, so hidden figures can be read. A figure without a body or
  // renderer gives a colour of -1, which matches no palette, so the comparison fails instead of
  // crashing.
  static engine::Color bodyColour(engine::GameObject& figure) {
    engine::GameObject* body = figure.findDeep("Body");
    auto* r = body ? body->getComponentInChildren<engine::ModelRenderer>(true) : nullptr;
    return r ? r->material().baseColor : engine::Color(-1.0f);
  }
  // The expected colour comes from the library for the same pet and form. The temporary model
  // lives until the colour has been copied out.
  engine::Color paletteBody(int id, int form) {
    return part(PetLookLibrary::Instance().BuildPetModel(*cfg->Pet(id), form, meshes()), "body")->material.baseColor;
  }
};

TEST_F(PetFollowLookTest, TheFigureFollowsTheChosenPetItsFormAndHidesWithoutOne) {
  PlayerPetFollowController& pc = BuildPetFollow(world.w(), nullptr, cfg->Pet(0));
  auto* look = pc.gameObject().getComponent<PetFollowLook>();
  ASSERT_NE(look, nullptr);
  engine::GameObject* first = look->figure();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(bodyColour(*first), paletteBody(0, 0)) << "the pet's own model, not the generic one";
  // The pet is set running before the change, so that the check further down can tell whether the
  // new figure takes over the movement.
  pc.DoMove();
  world.engine->frame(0.02f);

  GameplayController::Invoke(GameplayController::PetFollowChangedAction, 1);
  engine::GameObject* second = look->figure();
  ASSERT_NE(second, nullptr);
  // The old figure is switched off, not destroyed, which is what lets it be shown again when pet 0
  // is chosen later.
  EXPECT_NE(second, first);
  EXPECT_TRUE(second->activeInHierarchy());
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(bodyColour(*second), paletteBody(1, 0));
  EXPECT_EQ(pc.gameObject().name(), "PetFollow_" + cfg->Pet(1)->petName);
  world.engine->frame(0.02f);
  EXPECT_TRUE(second->getComponent<engine::Animator>()->isInState("Run")) << "the new figure goes on running";
  // The controller must now drive the new figure's animator; holding on to the old one would
  // animate a hidden figure.
  EXPECT_EQ(pc.Animation()->PetAnimator(), second->getComponent<engine::Animator>());

  {
    engine::LogCapture log;
    // A refused choice does not leave the old pet in place: shownPet becomes -1 and the figure is
    // hidden.
    GameplayController::Invoke(GameplayController::PetFollowChangedAction, 3);  // a nest pet cannot follow
    EXPECT_EQ(look->shownPet(), -1);
    EXPECT_FALSE(second->activeSelf());
    EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "not a follower pet"));
  }

  GameplayController::Invoke(GameplayController::PetFollowChangedAction, 0);
  EXPECT_EQ(look->figure(), first) << "a figure built before is taken again";
  EXPECT_TRUE(first->activeSelf());

  // Levelling up shows the next form: a bigger, deeper-coloured figure.
  cfg->Pet(0)->SetCurrentLevelPet(2);
  // The same pet is announced again, but its level has changed. A follower at level 2 shows form
  // 2, so the figure has to be replaced although the id is the same.
  GameplayController::Invoke(GameplayController::PetFollowChangedAction, 0);
  engine::GameObject* grown = look->figure();
  ASSERT_NE(grown, first);
  EXPECT_EQ(look->shownForm(), 2);
  EXPECT_EQ(bodyColour(*grown), paletteBody(0, 2));
  EXPECT_GT(grown->findDeep("Head")->transform().localPosition().y, first->findDeep("Head")->transform().localPosition().y);
  // Figures shown earlier stay as children, so the active ones are counted: exactly one may be
  // visible.
  int activeFigures = 0;
  for (auto* child : pc.gameObject().children()) activeFigures += child->name() == "Figure" && child->activeSelf();
  EXPECT_EQ(activeFigures, 1);
}

// The pet is put into riding first, so the test can tell a change of data from a restart. Choosing
// pet 0 again must leave the figure and the number of child objects as they were; choosing pet 2
// must bring its projectile type and riding size without SetMonsterFollow being called again.
TEST_F(PetFollowLookTest, TheSameChoiceAgainKeepsTheFigureAndTheNewDataReplacesTheOld) {
  PlayerPetFollowController& pc = BuildPetFollow(world.w(), nullptr, cfg->Pet(0));
  PetFollowData riding;
  ASSERT_NE(ResolvePetFollow(*cfg, 0, riding), nullptr);
  pc.Init(riding);
  pc.SetMonsterFollow();
  auto* look = pc.gameObject().getComponent<PetFollowLook>();
  engine::GameObject* first = look->figure();
  const std::size_t objects = pc.gameObject().childCount();
  GameplayController::Invoke(GameplayController::PetFollowChangedAction, 0);
  EXPECT_EQ(look->figure(), first);
  EXPECT_EQ(pc.gameObject().childCount(), objects) << "nothing rebuilt";

  PetFollowData next;
  ASSERT_NE(ResolvePetFollow(*cfg, 2, next), nullptr);
  GameplayController::Invoke(GameplayController::PetFollowChangedAction, 2);
  EXPECT_EQ(pc.petFollowData.projectileType, next.projectileType);
  EXPECT_EQ(pc.transform().localScale(), next.followOnRoadScale) << "still riding, at the new pet's size";
}
