// The battle's pet pictures: one target per pet form drawn at load and then left
// alone, shown on the choice cards and the enemy queue, released with the scene;
// and the battle texts' icons, each with its own index.
#include <gtest/gtest.h>

#include <set>

#include "engine/camera/camera.h"
#include "engine/render/render_world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/battle/battle_exit.h"
#include "game/battle/battle_pet_pictures.h"
#include "game/battle/battle_text_icons.h"
#include "game/battle/pokemon_choose_panel.h"
#include "game/battle/pokemon_enemy_panel.h"
#include "engine/ui/recycle_list.h"
#include "game/data/pet_so.h"
#include "tests/game/battle_test_support.h"

using namespace petloom;
using namespace battle_test;

namespace {
const engine::Image& iconOf(engine::Component& card) {
  engine::GameObject* icon = card.gameObject().find("Icon");
  EXPECT_NE(icon, nullptr);
  return *icon->getComponent<engine::Image>();
}
std::size_t stageCameras() {
  std::size_t n = 0;
  for (const engine::Camera* c : engine::Camera::enabled())
    if (c->rendersLayer(BattlePetPictures::kStageLayer) && c->target.valid()) ++n;
  return n;
}
}  // namespace

TEST_F(BattleTest, EveryPetFormHasItsOwnPictureDrawnOnceAndReleasedWithTheScene) {
  engine::RenderWorld* rw = engine::RenderWorld::current();
  ASSERT_NE(rw, nullptr);
  const std::size_t targetsBefore = rw->renderTargetCount();
  openTrainer(4);
  const BattlePetPictures* pictures = BattlePetPictures::Current();
  ASSERT_NE(pictures, nullptr);

  std::set<std::uint16_t> seen;
  std::size_t forms = 0;
  for (const auto& pet : cfg().petDatas) {
    const int n = static_cast<int>(pet->pokemonData.size());
    for (int form = 0; form < n; ++form, ++forms) {
      const engine::RenderTargetId t = pictures->Picture(pet->petID, form);
      ASSERT_TRUE(t.valid()) << pet->petName << " form " << form;
      EXPECT_EQ(rw->renderTargetSize(t), engine::ivec2(BattlePetPictures::kSide));
      seen.insert(t.value);
    }
    EXPECT_EQ(pictures->Picture(pet->petID, n + 3).value, pictures->Picture(pet->petID, n - 1).value)
        << "a form beyond the pet's shows its last";
    EXPECT_EQ(pictures->Picture(pet->petID, -1).value, pictures->Picture(pet->petID, 0).value);
  }
  EXPECT_EQ(seen.size(), forms) << "no two forms share a picture";
  EXPECT_FALSE(pictures->Picture(static_cast<int>(cfg().petDatas.size()), 0).valid());

  // Drawn in the first frames, then the stage's cameras are off for the rest of the battle.
  run(0.2f);
  EXPECT_FALSE(pictures->Drawing());
  EXPECT_EQ(stageCameras(), 0u);

  // The cards and the enemy queue show the pictures of their pets' forms.
  fight({0, 1, 2});
  auto* panel = find<PokemonEnemyPanel>();
  ASSERT_NE(panel, nullptr);
  for (PokemonEnemyQueueGUI* row : panel->Row()) {
    const PetSO* pet = cfg().Pet(row->id);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(iconOf(*row).renderTarget.value, pictures->Picture(row->id, pet->FormIndexOfLevel(row->level)).value);
  }

  BattleExit::Unload(SingletonSceneManager::BATTLE_LOSE);
  expectBackInMainScene();
  EXPECT_EQ(BattlePetPictures::Current(), nullptr);
  EXPECT_EQ(rw->renderTargetCount(), targetsBefore);
}

TEST_F(BattleTest, CardNumbersCarryTheirOwnIcons) {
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
  EXPECT_EQ(iconOf(*card).renderTarget.value,
            BattlePetPictures::Current()->Picture(card->id, pet->FormIndexOfLevel(card->level)).value);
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
