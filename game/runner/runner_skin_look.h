#pragma once
// The runner's look in each character skin, made of the runner's own primitives:
// a set of part colours (shirt, trousers, belt, sleeves, hair, cap) and the pieces the
// skin adds to the figure (a wizard's hat and beard, a cape, a backpack, cat ears...).
// The pieces of every skin are built once under the figure, hidden; wearing a skin
// recolours the parts and shows that skin's pieces only, so a change never creates
// objects. A skin outside the table wears the classic look.
#include <string_view>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace petloom {

inline constexpr int kRunnerSkinLookCount = 10;

// What each skin is called in the lists (for people reading logs and tests).
std::string_view RunnerSkinLookName(int skin);
// Skin 1, the wizard, wears a hat of its own in place of the figure's default cap.
bool SkinHidesDefaultCap(int skin);

// Builds the pieces of every skin under the figure made by spawnModelRig("runner"):
// head pieces under its "Head", body pieces under its "Body". Call once per figure.
void BuildSkinPieces(engine::World& w, engine::GameObject& figure);
// Recolours the figure for `skin` and shows that skin's pieces (if they were built).
// The default cap's visibility is the runner's choice (it also hides under a worn item).
void ApplySkinLook(engine::GameObject& figure, int skin);

}  // namespace petloom
