// The pets' looks file of any content, loaded the way the game loads its config
// asset (a document that is not a JSON object gives the built-in look) but from
// memory, so each input costs a parse and no file write. Then every pet of a small fixed catalogue is built in
// every form and as an egg, and the look rules are checked: parts, palettes and
// growth tables of any shape must give a model, never a fault.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/mesh_library.h"
#include "game/core/singleton_config_asset.h"
#include "game/data/pet_so.h"
#include "game/pets/pet_look.h"
#include "tests/fuzz/fuzz_support.h"

using namespace petloom;
namespace fs = std::filesystem;

namespace {

const engine::MeshLibrary& meshes() {
  static const engine::MeshLibrary lib;
  return lib;
}

// Listed and unlisted names, known and unknown palettes, odd ids.
const std::vector<PetSO>& catalogue() {
  static const std::vector<PetSO> pets = [] {
    struct Row {
      int id;
      const char* name;
      const char* palette;
    };
    const Row rows[] = {{0, "Sparky", "sunny"},   {1, "Bubbles", "ocean"}, {2, "Pebble", "nosuch"},
                        {3, "Unlisted", "ember"}, {-7, "", ""},            {2147483647, "Listed", "default"},
                        {-2147483647 - 1, "Odd", "mint"}};
    std::vector<PetSO> out;
    for (const Row& r : rows) {
      PetSO p;
      p.petID = r.id;
      p.petName = r.name;
      p.palette = r.palette;
      out.push_back(std::move(p));
    }
    return out;
  }();
  return pets;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietSetUp();
  meshes();
  catalogue();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto root = engine::parseJson(text, "pet_looks.json");
  PetLookLibrary looks;
  if (root && root->is_object()) looks = PetLookLibrary::FromJson(*root);
  else looks.OnCreate();

  std::vector<const PetSO*> pets;
  for (const PetSO& pet : catalogue()) {
    pets.push_back(&pet);
    fuzz::keep(looks.ArchetypeNameOf(pet).size(), looks.NamesArchetype(pet));
    for (int form : {-1, 0, 1, 2, 3, 7, 1000}) {
      const engine::Model m = looks.BuildPetModel(pet, form, meshes());
      fuzz::keep(m.parts.size(), m.findPart("body") >= 0, m.boundsMax.y >= m.boundsMin.y);
    }
    fuzz::keep(looks.BuildEggModel(pet, meshes()).parts.size());
  }
  pets.push_back(nullptr);
  fuzz::keep(CheckPetLookRules(looks, pets).size());
  for (const auto& [name, arch] : looks.archetypes())
    for (int form : {-5, 0, 1, 50, 100000}) fuzz::keep(arch.GrowthOf(form) > 1.0f);
  return 0;
}
