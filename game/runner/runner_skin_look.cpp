/*
 * Dresses the runner's figure from a table with one row of colours and piece bits per skin.
 * BuildSkinPieces creates hidden groups of primitives under the figure's Head and Body, each named
 * after its bit. ApplySkinLook then recolours the named parts and switches each group on or off by
 * reading the bit back from its name. The name is therefore the sole link between the two calls,
 * and the pieces must be built before a skin can show them.
 */
#include "game/runner/runner_skin_look.h"

#include <array>
#include <string>

#include "engine/render/color_parse.h"
#include "engine/render/model_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace petloom {

namespace {

using engine::Color;
using engine::GameObject;
using engine::vec3;

// One bit per piece lets a row combine several with |: the wizard's hat and beard give 1 | 2 = 3.
// The values must stay distinct, because the bit also names the group; two pieces sharing one
// would always show together.
enum Piece : unsigned {
  kNone = 0,
  kWizardHat = 1u << 0,
  kBeard = 1u << 1,
  kCape = 1u << 2,
  kShoulderPads = 1u << 3,
  kEyePatch = 1u << 4,
  kApron = 1u << 5,
  kNeckerchief = 1u << 6,
  kHeadband = 1u << 7,
  kMask = 1u << 8,
  kBackpack = 1u << 9,
  kChestPanel = 1u << 10,
  kCatEars = 1u << 11,
  kTail = 1u << 12,
  kEmblem = 1u << 13,
  kNumberPlate = 1u << 14,
};

// Rows of kLooks are filled by position, so a field added or moved here has to be moved in each
// row too. Colours are 0xRRGGBB.
struct SkinLook {
  std::string_view name;
  unsigned shirt, trousers, belt, sleeves, hair, cap;
  unsigned pieces;
};

// Used as the sleeve colour, this makes a skin's arms look bare, as in the classic and sprinter
// rows.
constexpr unsigned kSkinTone = 0xffcf9e;

// Shirt, trousers, belt, sleeves, hair, cap, pieces.
constexpr std::array<SkinLook, kRunnerSkinLookCount> kLooks = {{
    {"classic", 0xff7a3d, 0x34407a, 0x34407a, kSkinTone, 0x5b3a29, 0x3d8bff, kNone},
    {"wizard", 0x6a3fc8, 0x4b2a94, 0xffd23d, 0x6a3fc8, 0xd9d9e6, 0x6a3fc8, kWizardHat | kBeard},
    {"sprinter", 0x2fbf5a, 0xf2f2f2, 0xf2f2f2, kSkinTone, 0x2a1c14, 0xe23b3b, kHeadband | kNumberPlate},
    {"knight", 0xa7b1bf, 0x6e7785, 0x4a3426, 0xa7b1bf, 0xc9a15b, 0xa7b1bf, kCape | kShoulderPads},
    {"pirate", 0xe8e0c8, 0x2b2b33, 0xd9a21b, kSkinTone, 0x1e1e24, 0x2b2b33, kEyePatch},
    {"chef", 0xffffff, 0x3a3a44, 0xe23b3b, 0xffffff, 0x7a4a2a, 0xffffff, kApron | kNeckerchief},
    {"ninja", 0x24242c, 0x24242c, 0xe23b3b, 0x24242c, 0x101014, 0x24242c, kHeadband | kMask},
    {"astronaut", 0xf4f6fa, 0xf4f6fa, 0xff8a1f, 0xf4f6fa, 0x4a3426, 0xf4f6fa, kBackpack | kChestPanel},
    {"kitty", 0xff9ccf, 0xffd1e8, 0xff6fb3, kSkinTone, 0xf2a65a, 0xff6fb3, kCatEars | kTail},
    {"hero", 0x2f5fe0, 0x2f5fe0, 0xffd23d, 0x2f5fe0, 0x1e1e24, 0xe23b3b, kCape | kEmblem},
}};

// Both ends are checked before the cast to an unsigned index, so -1 and 10 both give row 0, the
// classic look.
const SkinLook& lookOf(int skin) {
  return kLooks[skin >= 0 && skin < kRunnerSkinLookCount ? static_cast<std::size_t>(skin) : 0];
}

Color rgb(unsigned v) { return engine::hexColor(v); }

// The colour belongs to the part's child called "mesh", not to the part. If the part, that child
// or its renderer is absent, nothing happens, so a figure lacking some parts can still be dressed.
void recolour(GameObject& figure, std::string_view part, unsigned colour) {
  GameObject* o = figure.findDeep(part);
  if (!o) return;
  if (GameObject* mesh = o->find("mesh"))
    if (auto* r = mesh->getComponent<engine::ModelRenderer>()) r->material().baseColor = rgb(colour);
}

// Piece groups are named by the piece's bit so a skin shows the groups it lists.
std::string groupName(unsigned bit) { return "skin_piece_" + std::to_string(bit); }

// The group gets no offset of its own, so the positions passed to add are measured from the host's
// centre. It is hidden before its primitives are added.
GameObject& group(engine::World& w, GameObject& host, unsigned bit) {
  auto& g = w.create(groupName(bit), &host);
  g.setActive(false);
  return g;
}

void add(engine::World& w, GameObject& g, std::string_view mesh, vec3 pos, vec3 scale, unsigned colour,
         vec3 euler = vec3(0.0f)) {
  engine::spawnPrimitive(w, &g, std::string(mesh), mesh, pos, scale, rgb(colour), euler, false);
}

// Pieces are placed relative to the rig's "Head" (at the head's centre, radius 0.27)
// and "Body" (at the torso's centre: half-sizes 0.31 x 0.33 x 0.21, facing +Z).
void buildHeadPieces(engine::World& w, GameObject& head) {
  auto& hat = group(w, head, kWizardHat);
  add(w, hat, "cylinder", vec3(0, 0.2f, 0), vec3(0.74f, 0.05f, 0.74f), 0x6a3fc8);
  add(w, hat, "cone", vec3(0, 0.5f, -0.02f), vec3(0.52f, 0.62f, 0.52f), 0x6a3fc8, vec3(-8, 0, 0));
  add(w, hat, "cylinder", vec3(0, 0.28f, 0), vec3(0.5f, 0.06f, 0.5f), 0xffd23d);
  add(w, hat, "sphere", vec3(0, 0.42f, 0.2f), vec3(0.1f), 0xffd23d);
  auto& beard = group(w, head, kBeard);
  add(w, beard, "sphere", vec3(0, -0.2f, 0.15f), vec3(0.38f, 0.36f, 0.24f), 0xeeeef5);
  auto& patch = group(w, head, kEyePatch);
  add(w, patch, "sphere", vec3(0.1f, 0.0f, 0.26f), vec3(0.13f, 0.13f, 0.06f), 0x1a1a1f);
  add(w, patch, "cylinder", vec3(0, 0.06f, 0), vec3(0.57f, 0.03f, 0.57f), 0x1a1a1f, vec3(0, 0, -20));
  auto& band = group(w, head, kHeadband);
  add(w, band, "cylinder", vec3(0, 0.09f, 0), vec3(0.58f, 0.07f, 0.58f), 0xe23b3b);
  add(w, band, "box", vec3(0.06f, 0.06f, -0.3f), vec3(0.05f, 0.04f, 0.18f), 0xe23b3b, vec3(30, 20, 0));
  auto& mask = group(w, head, kMask);
  add(w, mask, "sphere", vec3(0, -0.1f, 0.08f), vec3(0.54f, 0.28f, 0.44f), 0x24242c);
  auto& ears = group(w, head, kCatEars);
  // Flipping the sign of both x and the roll mirrors the ears: the one at x -0.2 rolls by +28 and
  // the one at 0.2 by -28, so both tips lean outwards.
  for (float side : {-1.0f, 1.0f}) {
    add(w, ears, "cone", vec3(side * 0.2f, 0.26f, 0), vec3(0.17f, 0.22f, 0.1f), 0xff6fb3, vec3(0, 0, -side * 28));
    // The inner ear is smaller and 0.03 further forward, so it shows in front of the outer one.
    add(w, ears, "cone", vec3(side * 0.2f, 0.25f, 0.03f), vec3(0.09f, 0.14f, 0.06f), 0xffd1e8, vec3(0, 0, -side * 28));
  }
}

void buildBodyPieces(engine::World& w, GameObject& body) {
  auto& cape = group(w, body, kCape);
  add(w, cape, "box", vec3(0, -0.04f, -0.24f), vec3(0.62f, 0.78f, 0.04f), 0xe23b3b, vec3(-10, 0, 0));
  auto& pads = group(w, body, kShoulderPads);
  for (float side : {-1.0f, 1.0f}) add(w, pads, "sphere", vec3(side * 0.33f, 0.27f, 0), vec3(0.26f, 0.18f, 0.3f), 0x7d8794);
  auto& apron = group(w, body, kApron);
  // The torso's front is at z 0.21, so chest pieces sit at about 0.22 and their details a little
  // further out, here at 0.236. A detail at the same depth would sink into the piece behind it.
  add(w, apron, "box", vec3(0, -0.12f, 0.22f), vec3(0.5f, 0.5f, 0.03f), 0xf5f5f5);
  add(w, apron, "box", vec3(0, -0.12f, 0.236f), vec3(0.18f, 0.12f, 0.01f), 0xe23b3b);
  auto& neck = group(w, body, kNeckerchief);
  // A cone points up by default; the half turn makes the cloth hang point down.
  add(w, neck, "cone", vec3(0, 0.22f, 0.19f), vec3(0.3f, 0.2f, 0.08f), 0xe23b3b, vec3(180, 0, 0));
  auto& pack = group(w, body, kBackpack);
  add(w, pack, "rounded_box", vec3(0, 0.04f, -0.31f), vec3(0.5f, 0.56f, 0.22f), 0xd5dbe6);
  add(w, pack, "cylinder", vec3(0.14f, 0.36f, -0.31f), vec3(0.05f, 0.18f, 0.05f), 0x8a93a3);
  auto& panel = group(w, body, kChestPanel);
  add(w, panel, "box", vec3(0, 0.06f, 0.22f), vec3(0.28f, 0.16f, 0.03f), 0x3a3f52);
  add(w, panel, "sphere", vec3(-0.07f, 0.06f, 0.24f), vec3(0.05f), 0x3d8bff);
  add(w, panel, "sphere", vec3(0.07f, 0.06f, 0.24f), vec3(0.05f), 0xe23b3b);
  auto& tail = group(w, body, kTail);
  add(w, tail, "capsule", vec3(0, -0.22f, -0.32f), vec3(0.1f, 0.3f, 0.1f), 0xff9ccf, vec3(-55, 0, 0));
  auto& emblem = group(w, body, kEmblem);
  add(w, emblem, "sphere", vec3(0, 0.08f, 0.215f), vec3(0.24f, 0.24f, 0.04f), 0xffd23d);
  add(w, emblem, "box", vec3(0, 0.08f, 0.235f), vec3(0.08f, 0.14f, 0.02f), 0xe23b3b, vec3(0, 0, 20));
  auto& plate = group(w, body, kNumberPlate);
  add(w, plate, "box", vec3(0, 0.04f, 0.22f), vec3(0.3f, 0.26f, 0.02f), 0xffffff);
  add(w, plate, "box", vec3(0, 0.04f, 0.232f), vec3(0.06f, 0.18f, 0.01f), 0x2a2a33);
}

// Children without the prefix, such as other parts of the rig, are left alone. The prefix is 11
// characters long, so "skin_piece_64" yields 64. The chef's mask is 32 + 64 = 96: 96 & 64 is not
// zero and the neckerchief shows, while 96 & 4 is zero and the cape hides. A child with the prefix
// but no number after it would make std::stoul throw.
void showPieces(GameObject& host, unsigned pieces) {
  for (GameObject* c : host.children()) {
    const std::string& n = c->name();
    if (n.rfind("skin_piece_", 0) != 0) continue;
    const unsigned bit = static_cast<unsigned>(std::stoul(n.substr(11)));
    c->setActive((pieces & bit) != 0);
  }
}

}  // namespace

std::string_view RunnerSkinLookName(int skin) { return lookOf(skin).name; }

// The 1 is the wizard's row in kLooks and has to change if the rows are reordered.
bool SkinHidesDefaultCap(int skin) { return skin == 1; }

void BuildSkinPieces(engine::World& w, GameObject& figure) {
  if (GameObject* head = figure.findDeep("Head")) buildHeadPieces(w, *head);
  if (GameObject* body = figure.findDeep("Body")) buildBodyPieces(w, *body);
}

// Every listed part is coloured on each call, so nothing of the previous skin's colours is left on
// them.
void ApplySkinLook(GameObject& figure, int skin) {
  const SkinLook& look = lookOf(skin);
  recolour(figure, "Body", look.shirt);
  recolour(figure, "LegL", look.trousers);
  recolour(figure, "LegR", look.trousers);
  recolour(figure, "belt", look.belt);
  recolour(figure, "ArmL", look.sleeves);
  recolour(figure, "ArmR", look.sleeves);
  recolour(figure, "hair", look.hair);
  recolour(figure, "cap", look.cap);
  recolour(figure, "cap_visor", look.cap);
  // Head and Body both get the full mask and act on the groups they hold. For the sprinter the
  // headband turns on under Head and the number plate under Body.
  if (GameObject* head = figure.findDeep("Head")) showPieces(*head, look.pieces);
  if (GameObject* body = figure.findDeep("Body")) showPieces(*body, look.pieces);
}

}  // namespace petloom
