// The battle's pet pictures: cells of the gameplay scene's icon atlas, shown on the
// choice cards and the enemy queue, with no target or camera of the battle's own;
// and the battle texts' icons, each with its own index.
#include <gtest/gtest.h>

#include <set>

#include "engine/camera/camera.h"
#include "engine/render/render_world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/battle/battle_exit.h"
#include "game/battle/battle_text_icons.h"
#include "game/battle/pokemon_choose_panel.h"
#include "game/battle/pokemon_enemy_panel.h"
#include "engine/ui/recycle_list.h"
#include "game/data/pet_so.h"
#include "game/meta/game_icons.h"
#include "tests/game/battle_test_support.h"

using namespace petloom;
using namespace battle_test;

namespace {
const engine::Image& iconOf(engine::Component& card) {
  engine::GameObject* icon = card.gameObject().find("Icon");
  EXPECT_NE(icon, nullptr);
  return *icon->getComponent<engine::Image>();
}
// The icon shows the atlas cell of pet `id` in `form`.
void expectAtlasCell(const engine::Image& icon, int id, int form) {
  const GameIcons* icons = GameIcons::Current();
  ASSERT_NE(icons, nullptr);
  const GameIcons::Picture cell = icons->Icon(IconKind::Pet, id, form);
  ASSERT_TRUE(cell.valid()) << id << " form " << form;
  EXPECT_EQ(icon.renderTarget, cell.target) << id;
  EXPECT_EQ(icon.uv, cell.uv) << id << " form " << form;
}
}  // namespace

TEST_F(BattleTest, PetPicturesAreCellsOfTheGameplayScenesAtlasAndNoCameraDrawsThem) {
  engine::RenderWorld* rw = engine::RenderWorld::current();
  ASSERT_NE(rw, nullptr);
  // The gameplay scene's icons, under its root as the scene builds them.
  gameplayRoot->addComponent<GameIcons>().Build(world(), *gameplayRoot, cfg());
  const std::size_t targetsBefore = rw->renderTargetCount();
  openTrainer(4);
  // The one target the battle makes is its badge screen's, drawn only while it shows.
  EXPECT_EQ(rw->renderTargetCount(), targetsBefore + 1) << "no picture stage, no camera per form";
  for (const engine::Camera* c : engine::Camera::enabled()) EXPECT_FALSE(c->target.valid()) << "no camera draws a picture";

  // The cards and the enemy queue show the cells of their pets' forms.
  fight({0, 1, 2});
  auto* panel = find<PokemonEnemyPanel>();
  ASSERT_NE(panel, nullptr);
  ASSERT_FALSE(panel->Row().empty());
  for (PokemonEnemyQueueGUI* row : panel->Row()) {
    const PetSO* pet = cfg().Pet(row->id);
    ASSERT_NE(pet, nullptr);
    expectAtlasCell(iconOf(*row), row->id, pet->FormIndexOfLevel(row->level));
  }

  BattleExit::Unload(SingletonSceneManager::BATTLE_LOSE);
  expectBackInMainScene();
  EXPECT_NE(GameIcons::Current(), nullptr) << "the atlas lives with the gameplay scene";
  EXPECT_EQ(rw->renderTargetCount(), targetsBefore);
}

TEST_F(BattleTest, CardNumbersCarryTheirOwnIcons) {
  gameplayRoot->addComponent<GameIcons>().Build(world(), *gameplayRoot, cfg());
  openPvp();
  auto* versus = find<PokemonVersusScreen>();
  ASSERT_NE(versus, nullptr);
  versus->OnClick_Continue();
  auto* chooser = find<PokemonChoosePanel>();
  ASSERT_NE(chooser, nullptr);
  ASSERT_FALSE(chooser->Cards().empty());
  PokemonSelectionChooseGUI* card = chooser->Cards().front();
  const auto* atk = card->gameObject().find("Attack")->getComponent<engine::Text>();
  const auto* hp = card->gameObject().find("Health")->getComponent<engine::Text>();
  EXPECT_EQ(atk->text.rfind(BattleIconTag(kAttackIconSprite) + " ", 0), 0u) << atk->text;
  EXPECT_EQ(hp->text.rfind(BattleIconTag(kHealthIconSprite) + " ", 0), 0u) << hp->text;
  const PetSO* pet = cfg().Pet(card->id);
  expectAtlasCell(iconOf(*card), card->id, pet->FormIndexOfLevel(card->level));
}

// Many pets: the choice panel scrolls rows of full-size cards instead of shrinking
// them; a drag on a card scrolls and chooses nothing, a tap chooses, and a chosen pet
// stays marked when its row scrolls away and back.
TEST_F(BattleTest, ManyPetsScrollAtFullSizeAndKeepTheirChoice) {
  for (auto& pet : cfg().petDatas) {
    pet->SetIsPetUnlock(true);
    if (!pet->isPetFollow && pet->CurrentLevelPet() < 1) pet->SetCurrentLevelPet(1);
  }
  openTrainer(0);
  find<PokemonVersusScreen>()->OnClick_Continue();
  auto* chooser = find<PokemonChoosePanel>();
  ASSERT_NE(chooser, nullptr);
  const std::vector<int> ids = chooser->Choosable();
  ASSERT_GT(ids.size(), 24u) << "more pets than four rows hold";
  for (int id : std::vector<int>(chooser->selectedIds())) chooser->UnselectMonster(id);
  EXPECT_LE(chooser->Cards().size(), 5u * PokemonChoosePanel::kColumns) << "only the rows in view are built";
  for (auto* c : chooser->Cards()) EXPECT_EQ(c->gameObject().transform().localScale(), engine::vec3(1.0f));
  EXPECT_EQ(chooser->Cards().front()->id, ids.front());

  PokemonSelectionChooseGUI* first = chooser->Cards().front();
  auto* pointer = first->gameObject().getComponent<ChooseCardPointer>();
  ASSERT_NE(pointer, nullptr);
  pointer->onPointerClick({});  // a tap
  ASSERT_EQ(chooser->selectedIds(), std::vector<int>{ids.front()});

  engine::RecycleList& list = chooser->List();
  // A long drag up on the card: the list scrolls to its end and nothing more is chosen.
  pointer->onPointerDown({});
  for (int i = 0; i < 40; ++i) pointer->onDrag({-1, {}, {}, {0.0f, 400.0f}});
  pointer->onPointerClick({});
  EXPECT_EQ(list.scrollOffset(), list.maxScroll());
  EXPECT_GT(list.maxScroll(), 0.0f);
  EXPECT_EQ(chooser->selectedIds().size(), 1u) << "a drag is no tap";
  EXPECT_EQ(chooser->Cards().back()->id, ids.back()) << "the last pet is in view";
  for (auto* c : chooser->Cards()) EXPECT_FALSE(c->Selected()) << c->id;

  list.scrollTo(0.0f);
  ASSERT_EQ(chooser->Cards().front()->id, ids.front());
  EXPECT_TRUE(chooser->Cards().front()->Selected()) << "the choice came back with the row";
  EXPECT_FALSE(chooser->Cards()[1]->Selected());
  // Choosing a pet whose row is out of view still takes a place.
  chooser->SelectMonster(ids.back());
  EXPECT_EQ(chooser->Place(1)->id, ids.back());
}
