#pragma once
// How every pet looks: palettes (named colour sets), body plans (archetypes made of
// primitive parts) and the archetype of each pet, read once from
// assets/config/pet_looks.json. BuildPetModel composes a pet's model for one form:
// the whole figure grows with the form, features appear from the form that names
// them (horns, wings, crests, spikes...), some parts grow faster (tails, horns) and
// the body colours deepen, so the forms of one pet read as the same creature
// evolving. Part names follow the rig's naming (body, head, left_arm, left_foot...)
// so spawnModelRig makes a posable figure of it.
//
// Bad data never stops a build: an unknown palette or archetype is reported once per
// pet, naming the pet and the field, and the default look is used.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/types.h"
#include "engine/render/model.h"
#include "engine/render/primitives.h"
#include "engine/storage/json.h"
#include "game/core/singleton_config_asset.h"

namespace engine {
class MeshLibrary;
}

namespace petloom {

class PetSO;

// The colour slots a part may name instead of a literal colour.
struct PetPalette {
  std::string name;
  std::map<std::string, engine::Color, std::less<>> slots;  // body, belly, accent, horn, eye, cheek
};

struct PetLookPart {
  std::string name;
  engine::Primitive mesh = engine::Primitive::Sphere;
  engine::vec3 position{0.0f};
  engine::vec3 rotationDeg{0.0f};
  engine::vec3 scale{1.0f};
  engine::vec3 pivot{0.0f};
  std::string colorSlot;                   // a palette slot, or empty when `color` is literal
  engine::Color color{1.0f};
  int fromForm = 0;                        // first form that has this part
  int untilForm = 1000;                    // last form that has it
  float growPerForm = 0.0f;                // extra size per form on top of the figure's growth
};

struct PetArchetype {
  std::string name;
  std::vector<float> growth{0.8f, 1.0f, 1.2f};  // figure scale per form (the last repeats)
  std::vector<PetLookPart> parts;

  float GrowthOf(int form) const;
};

class PetLookLibrary : public SingletonConfigAsset<PetLookLibrary> {
 public:
  static constexpr std::string_view kClassName = "pet_looks";

  PetLookLibrary() { EnsureDefaults(); }

  bool Load(const engine::Json& root, const std::filesystem::path& file);
  void OnCreate() override;  // the file is missing: built-in default look only

  const PetPalette* FindPalette(std::string_view name) const;
  const PetArchetype* FindArchetype(std::string_view name) const;
  // The archetype a pet names in the file, else one chosen from its id; empty when
  // there are no archetypes at all.
  std::string ArchetypeNameOf(const PetSO& pet) const;
  // True when the pet is listed under "pets" (then its archetype must exist).
  bool NamesArchetype(const PetSO& pet) const;

  // The pet's model for a battle form (0 = first); forms past the data keep growing
  // from the last entry. Uses the render world's meshes when there is one.
  engine::Model BuildPetModel(const PetSO& pet, int formIndex) const;
  engine::Model BuildPetModel(const PetSO& pet, int formIndex, const engine::MeshLibrary& meshes) const;
  // The egg of a nest pet in the pet's palette.
  engine::Model BuildEggModel(const PetSO& pet) const;
  engine::Model BuildEggModel(const PetSO& pet, const engine::MeshLibrary& meshes) const;

  const std::map<std::string, PetPalette, std::less<>>& palettes() const { return palettes_; }
  const std::map<std::string, PetArchetype, std::less<>>& archetypes() const { return archetypes_; }
  const std::string& defaultPalette() const { return defaultPalette_; }
  const std::string& defaultArchetype() const { return defaultArchetype_; }
  float deepenPerForm() const { return deepenPerForm_; }

  // Problems found while loading, "<file> <json-pointer>: <problem>".
  std::vector<std::string> loadProblems;

  // Tests and tools: a library from a document without touching the cached one.
  static PetLookLibrary FromJson(const engine::Json& root, std::string_view source = "pet_looks.json");

 private:
  const PetPalette& PaletteFor(const PetSO& pet) const;
  const PetArchetype& ArchetypeFor(const PetSO& pet) const;
  void WarnOnce(const PetSO& pet, std::string_view field, const std::string& message) const;
  engine::Model Compose(const std::string& modelName, const std::vector<PetLookPart>& parts, const PetPalette& palette,
                        int form, float growth, const engine::MeshLibrary& meshes) const;
  void EnsureDefaults();

  std::map<std::string, PetPalette, std::less<>> palettes_;
  std::map<std::string, PetArchetype, std::less<>> archetypes_;
  std::map<std::string, std::string, std::less<>> petArchetypes_;  // pet name -> archetype
  std::vector<PetLookPart> eggParts_;
  std::string defaultPalette_ = "default";
  std::string defaultArchetype_ = "default";
  float deepenPerForm_ = 0.2f;
  mutable std::set<std::string, std::less<>> warned_;
};

// The problems of the pets' looks: every pet's palette must exist, and a pet listed
// with an archetype must name one that exists. "<file> <json-pointer>: <rule>".
std::vector<std::string> CheckPetLookRules(const PetLookLibrary& looks, const std::vector<const PetSO*>& pets);

}  // namespace petloom
