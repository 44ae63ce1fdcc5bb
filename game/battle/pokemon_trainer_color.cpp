/*
 * Recolours a trainer figure by writing three colours of a TrainerSO into the base colour of the
 * renderers held for each outfit slot; both public overloads end in Paint and differ in how they
 * decide to call it.
 */
#include "game/battle/pokemon_trainer_color.h"

#include "engine/log/log.h"
#include "engine/render/model_renderer.h"
#include "game/data/game_configs_so.h"
#include "game/data/trainer_so.h"

namespace petloom {

void PokemonTrainerColor::LoadOutfitTrainer(const TrainerSO& trainerSO) {
  if (trainerSO.loadTrainerColor) Paint(trainerSO);
}

void PokemonTrainerColor::LoadOutfitTrainer(int id) {
  const TrainerSO* t = GameConfigsSO::Instance().Trainer(id);
  if (!t) {
    engine::Log::warnf("PokemonTrainerColor: no trainer {} in the catalogue; the outfit keeps its colours", id);
    return;
  }
  Paint(*t);
}

void PokemonTrainerColor::Paint(const TrainerSO& t) {
  auto paint = [](const std::vector<engine::Ref<engine::ModelRenderer>>& parts, engine::Color c) {
    // A part whose Ref no longer resolves is passed over, and the rest are still painted.
    for (const auto& r : parts)
      if (engine::ModelRenderer* m = r.get()) m->material().baseColor = c;
  };
  paint(outfitReneder.hair, t.hairColor);
  paint(outfitReneder.cloth1, t.clothColor1);
  paint(outfitReneder.cloth2, t.clothColor2);
}

}  // namespace petloom
