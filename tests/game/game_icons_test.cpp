// The game's icons: one picture for every skin, attach item, pet form, egg, currency
// and cart item, all in one atlas drawn by one camera at load and then left alone;
// a stand-in colour where no picture exists, never an empty square.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <set>
#include <tuple>
#include <vector>

#include "engine/app/options.h"
#include "engine/app/runtime.h"
#include "engine/camera/camera.h"
#include "engine/render/model_renderer.h"
#include "engine/render/render_world.h"
#include "engine/scene/game_object.h"
#include "engine/storage/memory_prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/battle/battle_pet_icon.h"
#include "game/endgame/nest_pet_portrait.h"
#include "game/endgame/pet_unlock_popup.h"
#include "game/pets/pet_follow_look.h"
#include "game/data/game_configs_so.h"
#include "game/meta/game_icons.h"

using namespace petloom;

namespace {

// Each test gets a headless runtime over an in-memory preference store and calls Build() to put a
// GameIcons component on an object named "GameIcons". The tests ask that component for pictures by
// kind, id and form, then compare their target and uv with what an image was given, or count
// render targets and cameras around a few frames. Show() and the popups are not handed the
// component, so whether Build() has already run in the test decides what they display. The
// object's name matters too, because some tests look it up again with findRoot.
class GameIconsTest : public ::testing::Test {
 protected:
  // Held by the fixture because setPrefs is given its address; the store has to outlive the
  // runtime that may read it.
  engine::MemoryPrefs prefs;
  std::unique_ptr<engine::Runtime> runtime;
  void SetUp() override {
    // Installed before the runtime exists, so anything read from the preferences during its
    // construction sees this empty store.
    engine::setPrefs(&prefs);
    engine::Options o;
    o.headless = true;
    runtime = std::make_unique<engine::Runtime>(o);
  }
  void TearDown() override {
    // The runtime goes first, while the store is still installed, so no teardown code finds the
    // preferences already gone.
    runtime.reset();
    engine::setPrefs(nullptr);
  }
  engine::World& world() { return runtime->engine().world(); }
  void frame() { runtime->engine().frame(1.0f / 60.0f); }
  static const GameConfigsSO& cfg() { return GameConfigsSO::Instance(); }
  // The reference points into the world: it ends with the "GameIcons" object or with the runtime,
  // whichever goes first.
  GameIcons& Build() {
    auto& o = world().create("GameIcons");
    auto& icons = o.addComponent<GameIcons>();
    icons.Build(world(), o, cfg());
    return icons;
  }
};

TEST_F(GameIconsTest, EveryEntryOfTheCatalogueHasItsOwnCellInOneAtlas) {
  engine::RenderWorld* rw = engine::RenderWorld::current();
  ASSERT_NE(rw, nullptr);
  // Counted before Build() so that targets the runtime already holds do not blur the "one atlas"
  // check.
  const std::size_t targetsBefore = rw->renderTargetCount();
  GameIcons& icons = Build();
  EXPECT_EQ(rw->renderTargetCount(), targetsBefore + 1) << "one atlas for the whole set";

  // The expected catalogue is worked out from the configs, apart from the component's own count.
  // Skins and attach items are keyed by their index, pets and eggs by petID. A pet with three
  // forms adds four entries: forms 0, 1 and 2, and one egg.
  std::vector<std::tuple<IconKind, int, int>> wanted;
  for (int i = 0; i < static_cast<int>(cfg().skinDatas.size()); ++i) wanted.emplace_back(IconKind::Skin, i, 0);
  for (int i = 0; i < static_cast<int>(cfg().iconItems.size()); ++i) wanted.emplace_back(IconKind::AttachItem, i, 0);
  for (const auto& pet : cfg().petDatas) {
    for (int f = 0; f < static_cast<int>(pet->pokemonData.size()); ++f) wanted.emplace_back(IconKind::Pet, pet->petID, f);
    wanted.emplace_back(IconKind::Egg, pet->petID, 0);
  }
  for (int c : {0, 1}) wanted.emplace_back(IconKind::Currency, c, 0);
  for (int t = 0; t < 5; ++t) wanted.emplace_back(IconKind::CartItem, t, 0);
  EXPECT_EQ(icons.IconCount(), wanted.size());

  std::set<std::pair<float, float>> cells;
  engine::RenderTargetId atlas;
  for (const auto& [kind, id, form] : wanted) {
    const GameIcons::Picture p = icons.Icon(kind, id, form);
    ASSERT_TRUE(p.valid()) << static_cast<int>(kind) << " " << id << " " << form;
    if (!atlas.valid()) atlas = p.target;
    EXPECT_EQ(p.target, atlas);
    EXPECT_GE(p.uv.x, 0.0f);
    EXPECT_GE(p.uv.y, 0.0f);
    // A uv holds the low corner in x, y and the high corner in z, w. The small tolerance allows
    // for rounding in the edge of the last column or row.
    EXPECT_LE(p.uv.z, 1.0f + 1e-6f);
    EXPECT_LE(p.uv.w, 1.0f + 1e-6f);
    EXPECT_NEAR(p.uv.z - p.uv.x, p.uv.w - p.uv.y, 1e-6f) << "square cells";
    // The set keeps one entry per low corner, so two icons placed in the same cell would leave it
    // smaller than the wanted list.
    cells.insert({p.uv.x, p.uv.y});
  }
  EXPECT_EQ(cells.size(), wanted.size()) << "no two icons share a cell";
  const engine::ivec2 size = rw->renderTargetSize(atlas);
  // A cell's uv width is one over the number of cells across: a width of 0.125 means 8 cells,
  // hence an atlas 8 * kSide wide. Adding 0.5 before the cast rounds to nearest, as a quotient of
  // 7.9999 would otherwise be cut to 7.
  const float cellsAcross = 1.0f / (icons.Icon(IconKind::Skin, 0).uv.z - icons.Icon(IconKind::Skin, 0).uv.x);
  EXPECT_EQ(size.x, static_cast<int>(cellsAcross + 0.5f) * GameIcons::kSide);

  // Every cell has a figure to draw.
  engine::GameObject* stage = world().findRoot("GameIcons")->find("GameIconStage");
  ASSERT_NE(stage, nullptr);
  std::size_t figures = 0;
  for (engine::GameObject* cell : stage->children()) {
    // Children with other names are passed over, so the figure count can be compared with the
    // catalogue's size.
    if (cell->name() != "Icon") continue;
    ++figures;
    std::vector<engine::ModelRenderer*> parts;
    cell->getComponentsInChildren(parts, true);
    bool draws = false;
    // One renderer with something to draw is enough for a cell, either a model with at least one
    // part or a valid mesh.
    for (const auto* r : parts) draws = draws || (r->model() && !r->model()->parts.empty()) || r->mesh().valid();
    EXPECT_TRUE(draws) << "cell " << figures - 1;
  }
  EXPECT_EQ(figures, wanted.size());
}

TEST_F(GameIconsTest, TheStageDrawsForItsFirstFramesThenGoesQuiet) {
  GameIcons& icons = Build();
  // Counts enabled cameras that see the stage layer and also draw into a target; a camera without
  // a target is left out.
  auto drawing = [] {
    int n = 0;
    for (const engine::Camera* c : engine::Camera::enabled())
      if (c->rendersLayer(GameIcons::kStageLayer) && c->target.valid()) ++n;
    return n;
  };
  frame();
  EXPECT_EQ(drawing(), 1);
  // With the frame above this makes kDrawFrames + 2 frames, a little beyond the drawing period.
  for (int i = 0; i < GameIcons::kDrawFrames + 1; ++i) frame();
  EXPECT_FALSE(icons.Drawing());
  EXPECT_EQ(drawing(), 0) << "a running game pays nothing for the icons";
  EXPECT_TRUE(icons.Icon(IconKind::Pet, 0).valid()) << "the pictures stay";
}

TEST_F(GameIconsTest, FormsOutsideAPetsRangeAndUnknownIdsAreSafe) {
  GameIcons& icons = Build();
  const PetSO& pet = *cfg().petDatas.front();
  const int last = static_cast<int>(pet.pokemonData.size()) - 1;
  ASSERT_GE(last, 0);
  // Forms are clamped to the pet's range. With three forms, last is 2, so asking for form 6 gives
  // the cell of form 2, and -1 gives that of form 0.
  EXPECT_EQ(icons.Icon(IconKind::Pet, pet.petID, last + 4).uv, icons.Icon(IconKind::Pet, pet.petID, last).uv);
  EXPECT_EQ(icons.Icon(IconKind::Pet, pet.petID, -1).uv, icons.Icon(IconKind::Pet, pet.petID, 0).uv);

  struct Case {
    IconKind kind;
    int id;
  } unknown[] = {{IconKind::Skin, 99}, {IconKind::AttachItem, -1}, {IconKind::Pet, 1000}, {IconKind::Currency, 7}};
  for (const Case& c : unknown) {
    EXPECT_FALSE(icons.Icon(c.kind, c.id).valid());
    engine::Image image;
    // Starting from a valid target proves that a failed Show() clears it; a fresh image would pass
    // even if nothing were done.
    image.renderTarget = icons.Icon(IconKind::Skin, 0).target;  // whatever it showed before
    EXPECT_FALSE(GameIcons::Show(image, c.kind, c.id));
    EXPECT_FALSE(image.renderTarget.valid());
    EXPECT_EQ(image.color.a, 1.0f) << "a stand-in colour, never an empty square";
  }
  engine::Image shown;
  EXPECT_TRUE(GameIcons::Show(shown, IconKind::Egg, pet.petID));
  EXPECT_EQ(shown.uv, icons.Icon(IconKind::Egg, pet.petID).uv);
}

TEST_F(GameIconsTest, TheAtlasIsReleasedWithTheService) {
  engine::RenderWorld* rw = engine::RenderWorld::current();
  const std::size_t before = rw->renderTargetCount();
  Build();
  world().destroy(*world().findRoot("GameIcons"));
  // The count is read after a full frame, so the test accepts a release at the destroy call or
  // during that frame.
  frame();
  EXPECT_EQ(rw->renderTargetCount(), before);
  EXPECT_EQ(GameIcons::Current(), nullptr);
}

// The land's popups and the battle's icons show atlas cells when the icons exist, and
// the stand-in (the pet's colour and its initial) without them.
TEST_F(GameIconsTest, PopupsAndBattleIconsShowAtlasCellsOrTheStandIn) {
  const PetSO& pet = *cfg().petDatas.front();
  // The follow list holds positions in petDatas, not petIDs, so its first entry is used as a
  // subscript.
  const PetSO& follower = *cfg().petDatas[static_cast<std::size_t>(cfg().GetAllPetFollowIndex().front())];
  struct Shown {
    engine::Image* image;
    engine::Text* letter;
  };
  auto holder = [&](const char* name) -> Shown {
    auto& o = world().create(name);
    return {&o.addComponent<engine::Image>(), &o.addComponent<engine::Text>()};
  };
  // The kind, pet and form name the expected cell, while show reaches it through the popup or icon
  // under test; the two must describe the same picture.
  struct Case {
    const char* name;
    IconKind kind;
    const PetSO* pet;
    int form;
    std::function<void(const Shown&)> show;
  };
  const Case cases[] = {
      {"nest popup, pet", IconKind::Pet, &pet, 1,
       [&](const Shown& s) {
         auto& p = s.image->gameObject().addComponent<NestPetPortrait>();
         p.Build(*s.image, *s.letter);
         p.Show(&pet, 1);
       }},
      {"nest popup, egg", IconKind::Egg, &pet, 0,
       [&](const Shown& s) {
         auto& p = s.image->gameObject().addComponent<NestPetPortrait>();
         p.Build(*s.image, *s.letter);
         p.Show(&pet, NestPetPortrait::kEgg);
       }},
      {"pet unlocked popup", IconKind::Pet, &follower, PetFollowFormOf(follower),
       [&](const Shown& s) {
         auto& p = s.image->gameObject().addComponent<PetunlockPopup>();
         p.Connect({s.image, s.letter, nullptr, nullptr});
         p.Init(follower);
       }},
      {"battle icon", IconKind::Pet, &pet, 2, [&](const Shown& s) { ShowPetIcon(*s.image, *s.letter, &pet, 2); }},
  };
  // The pass without icons has to come first, since a built GameIcons stays in the world for the
  // rest of the test.
  for (bool withIcons : {false, true}) {
    GameIcons* icons = withIcons ? &Build() : nullptr;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (withIcons ? " with icons" : " without icons"));
      const Shown s = holder(c.name);
      s.letter->setText("x");
      c.show(s);
      if (icons) {
        const GameIcons::Picture cell = icons->Icon(c.kind, c.pet->petID, c.form);
        ASSERT_TRUE(cell.valid());
        EXPECT_EQ(s.image->renderTarget, cell.target);
        EXPECT_EQ(s.image->uv, cell.uv);
        EXPECT_LT(s.image->uv.z - s.image->uv.x, 1.0f) << "one cell, not the whole atlas";
        EXPECT_EQ(s.image->color, engine::Color(1.0f));
        EXPECT_EQ(s.letter->text, "");
      } else {
        EXPECT_FALSE(s.image->renderTarget.valid());
        EXPECT_EQ(s.image->color, GameIcons::FallbackColor(c.kind, c.pet->petID));
        EXPECT_EQ(s.letter->text, c.pet->petName.substr(0, 1)) << "the stand-in's initial";
      }
    }
  }
}

}  // namespace
