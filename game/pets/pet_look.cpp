/*
 * Reads colour palettes, body plans and an egg shape from JSON and composes them into posable
 * models for pets. Load checks the data piece by piece, notes problems and keeps what is usable,
 * then EnsureDefaults fills the gaps so that the later lookups have something to fall back on.
 * Building a model picks a body plan and a palette for the pet, and Compose turns their parts into
 * coloured, scaled model parts with overall bounds. CheckPetLookRules gathers the load problems
 * and the pets' unresolved names into one list.
 */
#include "game/pets/pet_look.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/render/color_parse.h"
#include "engine/render/mesh_library.h"
#include "engine/render/render_world.h"
#include "game/data/json_fields.h"
#include "game/data/pet_so.h"

namespace petloom {

namespace {

using engine::Color;
using engine::Json;
using engine::vec3;

constexpr std::string_view kFile = "pet_looks.json";

// Slots that darken and saturate as the pet evolves; eyes, cheeks and bellies stay soft.
bool deepens(std::string_view slot) { return slot == "body" || slot == "accent" || slot == "horn"; }

const engine::MeshLibrary& fallbackMeshes() {
  static const engine::MeshLibrary meshes;
  return meshes;
}

// Without a current render world the models are composed from a shared mesh library, created on
// first use, so building one does not depend on a running renderer.
const engine::MeshLibrary& currentMeshes() {
  if (engine::RenderWorld* rw = engine::RenderWorld::current()) return rw->meshes();
  return fallbackMeshes();
}

// Covers the slots used by the built-in body and egg, so both can be coloured without any data
// file.
PetPalette builtInPalette() {
  PetPalette p;
  p.name = "default";
  p.slots = {{"body", engine::hexColor(0xffd45c)},  {"belly", engine::hexColor(0xfff3c9)},
             {"accent", engine::hexColor(0xffa23a)}, {"horn", engine::hexColor(0xffe0b0)},
             {"eye", engine::hexColor(0x2a2333)},    {"cheek", engine::hexColor(0xff8fa3)}};
  return p;
}

PetLookPart part(std::string name, engine::Primitive mesh, vec3 pos, vec3 scale, std::string slot) {
  PetLookPart p;
  p.name = std::move(name);
  p.mesh = mesh;
  p.position = pos;
  p.scale = scale;
  p.colorSlot = std::move(slot);
  return p;
}

// A round little creature: the look of any pet whose data cannot be used.
PetArchetype builtInArchetype() {
  using engine::Primitive;
  PetArchetype a;
  a.name = "default";
  a.parts = {part("body", Primitive::Sphere, {0, 0.42f, 0}, {0.86f, 0.78f, 0.82f}, "body"),
             part("belly", Primitive::Sphere, {0, 0.38f, 0.2f}, {0.6f, 0.56f, 0.48f}, "belly"),
             part("head", Primitive::Sphere, {0, 0.98f, 0.03f}, {0.74f, 0.7f, 0.7f}, "body"),
             part("left_eye", Primitive::Sphere, {-0.15f, 1.02f, 0.33f}, {0.13f, 0.16f, 0.08f}, "eye"),
             part("right_eye", Primitive::Sphere, {0.15f, 1.02f, 0.33f}, {0.13f, 0.16f, 0.08f}, "eye"),
             part("left_foot", Primitive::Sphere, {-0.18f, 0.05f, 0.12f}, {0.2f, 0.1f, 0.26f}, "accent"),
             part("right_foot", Primitive::Sphere, {0.18f, 0.05f, 0.12f}, {0.2f, 0.1f, 0.26f}, "accent")};
  return a;
}

std::vector<PetLookPart> builtInEgg() {
  return {part("body", engine::Primitive::Sphere, {0, 0.5f, 0}, {0.7f, 0.92f, 0.7f}, "belly"),
          part("spot", engine::Primitive::Sphere, {0.2f, 0.62f, 0.22f}, {0.2f, 0.2f, 0.1f}, "accent")};
}

// Writes to out after all three numbers have passed, so a bad entry leaves the caller's default
// whole instead of half replaced.
bool readVec3(const Json& v, vec3& out, float limit) {
  if (!v.is_array() || v.size() != 3) return false;
  vec3 r;
  for (int i = 0; i < 3; ++i) {
    if (!v[static_cast<size_t>(i)].is_number()) return false;
    r[i] = v[static_cast<size_t>(i)].get<float>();
    if (!std::isfinite(r[i]) || std::abs(r[i]) > limit) return false;
  }
  out = r;
  return true;
}

bool readFormIndex(const Json& obj, const char* key, int& out, JsonReport& r, const std::string& at) {
  auto it = obj.find(key);
  // An absent key is no problem and is not reported; out keeps its default, as it does for a bad
  // value.
  if (it == obj.end()) return false;
  int v = 0;
  if (!JsonToInt(*it, v) || v < 0 || v > 100) {
    r.problem(JsonChild(at, key), "expected a form index 0..100; ignored");
    return false;
  }
  out = v;
  return true;
}

std::vector<PetLookPart> parseParts(const Json& arr, JsonReport& r, const std::string& at) {
  std::vector<PetLookPart> parts;
  // Entries that are not objects are dropped, so the result can be shorter than the array, while
  // the reports still use the array's own index.
  for (size_t i = 0; i < arr.size(); ++i) {
    const Json& jp = arr[i];
    const std::string where = JsonChild(at, i);
    if (!jp.is_object()) {
      r.problem(where, "expected a part object; skipped");
      continue;
    }
    PetLookPart p;
    if (auto it = jp.find("name"); it != jp.end() && it->is_string()) p.name = it->get<std::string>();
    // The nameless part is reported but kept, and it can still be drawn.
    if (p.name.empty()) r.problem(JsonChild(where, "name"), "a part needs a name (the rig reads it)");
    if (auto it = jp.find("mesh"); it != jp.end()) {
      auto prim = it->is_string() ? engine::primitiveFromName(it->get<std::string>()) : std::nullopt;
      if (prim) p.mesh = *prim;
      else r.problem(JsonChild(where, "mesh"), "unknown primitive; using a sphere");
    }
    const auto vec = [&](const char* key, vec3& out) {
      // Rotations may reach two full turns either way; positions, pivots and scales are held to
      // 100 per axis.
      const float limit = std::string_view(key) == "rot" ? 720.0f : 100.0f;
      if (auto it = jp.find(key); it != jp.end() && !readVec3(*it, out, limit))
        r.problem(JsonChild(where, key), "expected 3 numbers of sensible size; using the default");
    };
    vec("pos", p.position);
    vec("rot", p.rotationDeg);
    vec("pivot", p.pivot);
    if (auto it = jp.find("scale"); it != jp.end()) {
      // A single number scales all axes alike: 0.5 becomes (0.5, 0.5, 0.5). A number out of range,
      // such as 0 or 150, goes on to the three-number reader, which rejects and reports it.
      if (it->is_number() && it->get<float>() > 0.0f && it->get<float>() < 100.0f) p.scale = vec3(it->get<float>());
      else vec("scale", p.scale);
    }
    if (auto it = jp.find("color"); it != jp.end()) {
      if (!it->is_string()) {
        r.problem(JsonChild(where, "color"), "expected a palette slot or \"#rrggbb\"; using the body colour");
        p.colorSlot = "body";
      } else if (const std::string text = it->get<std::string>(); !text.empty() && text[0] == '#') {
        if (auto c = engine::parseHexColor(text)) p.color = *c;
        else r.problem(JsonChild(where, "color"), "not a colour; using white");
      } else {
        // The slot name is not checked here; Compose looks it up when a model is built.
        p.colorSlot = text;
      }
    } else {
      p.colorSlot = "body";
    }
    // Both ends are inclusive: from 1 until 1 shows the part in form 1 alone.
    readFormIndex(jp, "from", p.fromForm, r, where);
    readFormIndex(jp, "until", p.untilForm, r, where);
    if (auto it = jp.find("grow"); it != jp.end()) {
      if (it->is_number() && std::abs(it->get<float>()) <= 2.0f) p.growPerForm = it->get<float>();
      else r.problem(JsonChild(where, "grow"), "expected a number in -2..2; ignored");
    }
    parts.push_back(std::move(p));
  }
  return parts;
}

}  // namespace

// Sizes 0.8, 1.0, 1.2 give form 3 the size 1.2 + 0.2 x 1 = 1.4 and form 4 the size 1.6. A single
// authored size grows by 0.1 per form, and a last step that shrinks counts as 0, so later forms
// hold their size. Negative forms are treated as form 0.
float PetArchetype::GrowthOf(int form) const {
  if (growth.empty()) return 1.0f;
  form = std::max(form, 0);
  if (form < static_cast<int>(growth.size())) return growth[static_cast<size_t>(form)];
  // Past the authored forms the figure keeps growing by the last step.
  const float last = growth.back();
  const float step = growth.size() >= 2 ? std::max(0.0f, last - growth[growth.size() - 2]) : 0.1f;
  return last + step * static_cast<float>(form - static_cast<int>(growth.size()) + 1);
}

// Returns true even for unusable data, since the faults go to loadProblems and the defaults step
// in. Palettes and archetypes must be read before the "default" section, which accepts a name only
// if it can be found among them.
bool PetLookLibrary::Load(const Json& root, const std::filesystem::path& file) {
  JsonReport r(file.filename().empty() ? std::string(kFile) : file.filename().string());
  if (!root.is_object()) {
    r.problem("", "expected an object; using the default look for every pet");
    loadProblems = r.messages();
    EnsureDefaults();
    return true;
  }
  if (auto it = root.find("palettes"); it != root.end() && it->is_object()) {
    for (auto& [name, slots] : it->items()) {
      const std::string at = JsonChild("/palettes", name);
      if (!slots.is_object()) {
        r.problem(at, "expected an object of colour slots; skipped");
        continue;
      }
      PetPalette p;
      p.name = name;
      for (auto& [slot, value] : slots.items()) {
        auto c = value.is_string() ? engine::parseColorText(value.get<std::string>()) : std::nullopt;
        // A skipped slot is not lost: Compose takes its colour from the default palette if that
        // one has it.
        if (c) p.slots[slot] = *c;
        else r.problem(JsonChild(at, slot), "not a colour; slot skipped");
      }
      palettes_[name] = std::move(p);
    }
  } else {
    r.problem("/palettes", "missing or not an object");
  }
  if (auto it = root.find("archetypes"); it != root.end() && it->is_object()) {
    for (auto& [name, body] : it->items()) {
      const std::string at = JsonChild("/archetypes", name);
      const Json* parts = body.is_object() ? FindArray(body, "parts", r, at) : nullptr;
      if (!parts || parts->empty()) {
        r.problem(at, "an archetype needs a non-empty \"parts\" array; skipped");
        continue;
      }
      PetArchetype a;
      a.name = name;
      if (auto g = body.find("growth"); g != body.end()) {
        std::vector<float> growth;
        bool ok = g->is_array() && !g->empty();
        // When the value is not a usable array an empty one is walked instead. One bad number
        // discards the whole list, because dropping a single entry would shift the sizes of the
        // forms after it.
        for (const auto& v : ok ? *g : Json::array()) {
          if (!v.is_number() || v.get<float>() <= 0.0f || v.get<float>() > 10.0f) ok = false;
          else growth.push_back(v.get<float>());
        }
        if (ok) a.growth = std::move(growth);
        else r.problem(JsonChild(at, "growth"), "expected positive sizes per form; using 0.8, 1.0, 1.2");
      }
      a.parts = parseParts(*parts, r, JsonChild(at, "parts"));
      const auto has = [&](std::string_view n) {
        return std::any_of(a.parts.begin(), a.parts.end(), [&](const PetLookPart& p) { return p.name == n; });
      };
      // Checked on the parsed parts, so a "head" entry that was skipped as malformed counts as
      // missing.
      if (!has("body") || !has("head")) {
        r.problem(JsonChild(at, "parts"), "needs parts named \"body\" and \"head\" to be posed; skipped");
        continue;
      }
      archetypes_[name] = std::move(a);
    }
  } else {
    r.problem("/archetypes", "missing or not an object");
  }
  if (auto it = root.find("egg"); it != root.end()) {
    const Json* parts = it->is_object() ? FindArray(*it, "parts", r, "/egg") : nullptr;
    // If nothing usable is parsed the list stays empty, and EnsureDefaults puts the built-in egg
    // there.
    if (parts) eggParts_ = parseParts(*parts, r, "/egg/parts");
    if (eggParts_.empty()) r.problem("/egg", "expected an object with a non-empty \"parts\" array");
  }
  if (auto it = root.find("pets"); it != root.end()) {
    if (!it->is_object()) r.problem("/pets", "expected an object of pet name -> archetype");
    else
      for (auto& [pet, arch] : it->items()) {
        // The archetype name is stored unchecked; ArchetypeFor falls back if it is unknown, and
        // CheckPetLookRules reports it.
        if (arch.is_string()) petArchetypes_[pet] = arch.get<std::string>();
        else r.problem(JsonChild("/pets", pet), "expected an archetype name");
      }
  }
  if (auto it = root.find("deepenPerForm"); it != root.end()) {
    if (it->is_number() && it->get<float>() >= 0.0f && it->get<float>() <= 1.0f) deepenPerForm_ = it->get<float>();
    else r.problem("/deepenPerForm", "expected a number in 0..1; using 0.2");
  }
  if (auto it = root.find("default"); it != root.end() && it->is_object()) {
    std::string palette = defaultPalette_, archetype = defaultArchetype_;
    ReadString(*it, "palette", palette, r, "/default");
    ReadString(*it, "archetype", archetype, r, "/default");
    if (FindPalette(palette)) defaultPalette_ = palette;
    else r.problem("/default/palette", "\"" + palette + "\" is not a palette; using the built-in one");
    if (FindArchetype(archetype)) defaultArchetype_ = archetype;
    else r.problem("/default/archetype", "\"" + archetype + "\" is not an archetype; using the built-in one");
  }
  loadProblems = r.messages();
  EnsureDefaults();
  return true;
}

void PetLookLibrary::OnCreate() { EnsureDefaults(); }

// Afterwards both default names resolve, which PaletteFor and ArchetypeFor rely on when they
// dereference the lookup. A "default" entry that came from the data is kept, and calling this
// again changes nothing.
void PetLookLibrary::EnsureDefaults() {
  if (!FindPalette(defaultPalette_)) {
    defaultPalette_ = "default";
    if (!FindPalette(defaultPalette_)) palettes_[defaultPalette_] = builtInPalette();
  }
  if (!FindArchetype(defaultArchetype_)) {
    defaultArchetype_ = "default";
    if (!FindArchetype(defaultArchetype_)) archetypes_[defaultArchetype_] = builtInArchetype();
  }
  if (eggParts_.empty()) eggParts_ = builtInEgg();
}

PetLookLibrary PetLookLibrary::FromJson(const Json& root, std::string_view source) {
  PetLookLibrary lib;
  lib.Load(root, std::filesystem::path(std::string(source)));
  return lib;
}

const PetPalette* PetLookLibrary::FindPalette(std::string_view name) const {
  auto it = palettes_.find(name);
  return it == palettes_.end() ? nullptr : &it->second;
}

const PetArchetype* PetLookLibrary::FindArchetype(std::string_view name) const {
  auto it = archetypes_.find(name);
  return it == archetypes_.end() ? nullptr : &it->second;
}

bool PetLookLibrary::NamesArchetype(const PetSO& pet) const { return petArchetypes_.count(pet.petName) > 0; }

std::string PetLookLibrary::ArchetypeNameOf(const PetSO& pet) const {
  if (auto it = petArchetypes_.find(pet.petName); it != petArchetypes_.end()) return it->second;
  // Unlisted pets get a body plan from their id, the built-in stand-in left out.
  std::vector<const std::string*> names;
  for (const auto& [name, a] : archetypes_)
    if (name != "default" || archetypes_.size() == 1) names.push_back(&name);
  if (names.empty()) return {};
  // With four candidate names, pet 6 takes index 6 % 4 = 2, and a negative id takes index 0.
  // Adding or removing an archetype can therefore give unlisted pets another body.
  return *names[static_cast<size_t>(std::max(pet.petID, 0)) % names.size()];
}

void PetLookLibrary::WarnOnce(const PetSO& pet, std::string_view field, const std::string& message) const {
  std::string key = std::to_string(pet.petID) + "/" + pet.petName + "/" + std::string(field);
  // The key leaves out the message, so a pet warns once per field however often its model is
  // built.
  if (!warned_.insert(key).second) return;
  engine::Log::warnf("pet {} \"{}\": field \"{}\": {}; using the default look", pet.petID, pet.petName, field,
                     message);
}

const PetPalette& PetLookLibrary::PaletteFor(const PetSO& pet) const {
  if (const PetPalette* p = FindPalette(pet.palette)) return *p;
  WarnOnce(pet, "palette", "\"" + pet.palette + "\" is not a palette of " + std::string(kFile));
  return *FindPalette(defaultPalette_);
}

const PetArchetype& PetLookLibrary::ArchetypeFor(const PetSO& pet) const {
  const std::string name = ArchetypeNameOf(pet);
  if (const PetArchetype* a = FindArchetype(name)) return *a;
  WarnOnce(pet, "archetype", "\"" + name + "\" is not an archetype of " + std::string(kFile));
  return *FindArchetype(defaultArchetype_);
}

engine::Model PetLookLibrary::BuildPetModel(const PetSO& pet, int formIndex) const {
  return BuildPetModel(pet, formIndex, currentMeshes());
}

// Passing the mesh library in lets a caller choose where the part meshes come from. The form goes
// into the model name, so the forms of one pet have distinct names, such as ".f0" and ".f1";
// negative forms become 0.
engine::Model PetLookLibrary::BuildPetModel(const PetSO& pet, int formIndex, const engine::MeshLibrary& meshes) const {
  const PetArchetype& arch = ArchetypeFor(pet);
  const int form = std::max(formIndex, 0);
  return Compose("pet." + pet.petName + ".f" + std::to_string(form), arch.parts, PaletteFor(pet), form,
                 arch.GrowthOf(form), meshes);
}

engine::Model PetLookLibrary::BuildEggModel(const PetSO& pet) const { return BuildEggModel(pet, currentMeshes()); }

engine::Model PetLookLibrary::BuildEggModel(const PetSO& pet, const engine::MeshLibrary& meshes) const {
  // Form 0 with growth 1 means the egg keeps its authored size and undeepened colours, whatever
  // the pet's level.
  return Compose("pet." + pet.petName + ".egg", eggParts_, PaletteFor(pet), 0, 1.0f, meshes);
}

// Builds the parts that exist in this form and measures them as it goes. Sizes, colours and bounds
// are all settled here, so the model needs no further look at the palette or the archetype.
engine::Model PetLookLibrary::Compose(const std::string& modelName, const std::vector<PetLookPart>& parts,
                                      const PetPalette& palette, int form, float growth,
                                      const engine::MeshLibrary& meshes) const {
  const PetPalette* fallback = FindPalette(defaultPalette_);
  // At 0.2 per form, form 2 gives 0.4 and form 4 reaches the cap of 0.8, which keeps some of the
  // original colour in late forms.
  const float deepen = std::clamp(deepenPerForm_ * static_cast<float>(form), 0.0f, 0.8f);
  engine::Model model;
  model.name = modelName;
  // The limits start inside out, so the first corner measured replaces both.
  vec3 lo(1e9f), hi(-1e9f);
  for (const PetLookPart& p : parts) {
    if (form < p.fromForm || form > p.untilForm) continue;
    engine::ModelPart mp;
    mp.name = p.name;
    mp.mesh = meshes.primitive(p.mesh);
    // With growth 1.2, 0.25 per form and form 2, the size is 1.2 x 1.5 = 1.8. The floor of 0.05
    // stops a negative rate from shrinking a part to nothing or turning it inside out: -0.5 at
    // form 2 would otherwise give 0.
    const float size = growth * std::max(0.05f, 1.0f + p.growPerForm * static_cast<float>(form));
    // The position follows the body's growth but not the part's own rate, so a horn that grows
    // faster stays at its place on the head.
    mp.position = p.position * growth;
    mp.rotationDeg = p.rotationDeg;
    mp.scale = p.scale * size;
    mp.pivot = p.pivot * size;
    Color c = p.color;
    if (!p.colorSlot.empty()) {
      // The pet's palette comes first, then the default palette, and the part's own colour remains
      // if neither has the slot.
      auto it = palette.slots.find(p.colorSlot);
      if (it != palette.slots.end()) c = it->second;
      else if (fallback && (it = fallback->slots.find(p.colorSlot)) != fallback->slots.end()) c = it->second;
      // Multiplying a colour by itself lowers weak channels more than strong ones, which darkens
      // and saturates it. At deepen 0.4 a channel of 0.5 becomes 0.5 x 0.6 + 0.25 x 0.4 = 0.4,
      // while a channel of 1 stays 1. Alpha is untouched.
      if (deepens(p.colorSlot)) c = Color(glm::mix(vec3(c), vec3(c) * vec3(c), deepen), c.a);
    }
    mp.material.baseColor = c;
    // The identity rotation gives the part's rest pose; the bounds below need this matrix, so it
    // is set before they are measured.
    mp.local = engine::modelPartMatrix(mp, engine::quat(1, 0, 0, 0));
    const auto& data = meshes.data(mp.mesh);
    vec3 mlo(1e9f), mhi(-1e9f);
    for (const auto& v : data.vertices) {
      mlo = glm::min(mlo, v.position);
      mhi = glm::max(mhi, v.position);
    }
    // A mesh without vertices is measured as a point, which keeps the huge starting limits out of
    // the model's bounds.
    if (data.vertices.empty()) mlo = mhi = vec3(0.0f);
    // The three bits of k choose the low or high side per axis: k = 5 takes high x, low y, high z.
    // Transforming the box's corners instead of all vertices is cheaper and still encloses a
    // turned part, though the result can be larger than the part itself.
    for (int k = 0; k < 8; ++k) {
      const vec3 corner((k & 1) ? mhi.x : mlo.x, (k & 2) ? mhi.y : mlo.y, (k & 4) ? mhi.z : mlo.z);
      const vec3 w = vec3(mp.local * engine::vec4(corner, 1.0f));
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
    model.parts.push_back(std::move(mp));
  }
  // If no part exists in this form the bounds collapse to zero instead of staying inside out.
  if (model.parts.empty()) lo = hi = vec3(0.0f);
  model.boundsMin = lo;
  model.boundsMax = hi;
  return model;
}

std::vector<std::string> CheckPetLookRules(const PetLookLibrary& looks, const std::vector<const PetSO*>& pets) {
  std::vector<std::string> out = looks.loadProblems;
  for (size_t i = 0; i < pets.size(); ++i) {
    const PetSO* p = pets[i];
    // Null entries are passed over but still counted, so the reported index stays the position in
    // the list.
    if (!p) continue;
    if (!looks.FindPalette(p->palette))
      out.push_back("pets.json /pets/" + std::to_string(i) + "/palette: \"" + p->palette + "\" is not a palette of " +
                    std::string(kFile));
    // Pets without an entry of their own need no check, because their body plan is picked from the
    // archetypes that exist.
    if (looks.NamesArchetype(*p) && !looks.FindArchetype(looks.ArchetypeNameOf(*p)))
      out.push_back(std::string(kFile) + " " + JsonChild("/pets", p->petName) + ": \"" + looks.ArchetypeNameOf(*p) +
                    "\" is not an archetype (pet " + std::to_string(i) + ")");
  }
  return out;
}

}  // namespace petloom
