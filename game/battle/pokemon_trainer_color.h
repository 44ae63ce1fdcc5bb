#pragma once
// The colours of a trainer figure's outfit: hair, first and second cloth colour, each
// painted on the parts of the figure that carry it.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class ModelRenderer;
}

namespace petloom {

struct TrainerSO;

class PokemonTrainerColor : public engine::Component {
 public:
  // The figure's painted parts by slot: hair, cloth 1, cloth 2 (the figure's template fills them).
  struct Outfit {
    std::vector<engine::Ref<engine::ModelRenderer>> hair, cloth1, cloth2;
  };
  explicit PokemonTrainerColor(Outfit outfit) : outfitReneder(std::move(outfit)) {}

  // Only when the trainer's loadTrainerColor is set.
  void LoadOutfitTrainer(const TrainerSO& trainerSO);
  // The same with the catalogue trainer `id`, whatever its loadTrainerColor.
  void LoadOutfitTrainer(int id);

 private:
  void Paint(const TrainerSO& t);
  Outfit outfitReneder;
};

}  // namespace petloom
