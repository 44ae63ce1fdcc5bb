#pragma once
// The monster dex: a list of every battle form of every pet (see monster_dex_entries.h
// for what an entry is and when it is reached), and a stage where the selected form's
// model turns slowly, drawn by the dex's own camera (layer "UI3D") into a render
// target the screen shows.
//
//   Connect (once, by the builder): creates one MonsterItemDex per entry under the
//     list's content node and builds every form's model, hidden, under the spawn
//     point. Building them here (the content loads at start) is what keeps a selection
//     free of allocations: selecting shows one model and hides the other.
//   Activation: the spawn point faces the main light (pitch -50°, yaw = the light's
//     yaw - 180°, so the camera in front of the model sees its lit side), the entries
//     are refreshed and entry 0 is selected; the stage and its camera run only while
//     the screen is shown.
//   OnSelectPet(i): hides the shown model. An unlocked entry shows its model and the
//     pet's name; a locked one shows the silhouette (the entry's icon in black) and
//     "???", and never shows a model. An index outside the list is ignored (warned).
//   A form whose model cannot be built shows the stand-in figure; that is warned once,
//     at Connect.
//   UnlockMonster(): the presentation of entry 1 being reached (the silhouette pulses,
//     then gives way to the model, the effect plays and the entry bounces).
// The frame while a model turns only sets the model's rotation.
#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/meta/monster_dex_entries.h"

namespace engine {
class Camera;
class GameObject;
class Image;
class ParticleEffect;
class Text;
struct LightParams;
}  // namespace engine

namespace petloom {

class MonsterItemDex;

class MonsterDex : public engine::Component {
 public:
  static constexpr const char* kLayerName = "UI3D";
  static constexpr float kTurnDegreesPerSecond = 30.0f;
  static constexpr float kSpawnPitch = -50.0f;

  // The "UI3D" layer: the dex stage's own layer, named on first use.
  static int Layer();

  struct Parts {
    engine::GameObject* monsterDex = nullptr;  // the list's content node
    // Makes entry `e` under the content node (the list's item template).
    std::function<MonsterItemDex&(engine::GameObject& content, int e)> item;
    engine::GameObject* stage = nullptr;       // the 3D stage with the camera; runs while shown
    engine::GameObject* spawnPoint = nullptr;  // where a model stands
    engine::Text* name = nullptr;
    const engine::LightParams* mainLight = nullptr;  // none: the render world's light
    engine::Image* demoImg = nullptr;                // the silhouette of a locked entry
    engine::ParticleEffect* unlockEffect = nullptr;
  };
  // Once, by the screen's builder.
  void Connect(Parts parts);

  void Refresh();
  void OnSelectPet(int i);
  void UnlockMonster();

  void Show();
  void Hide();

  // What the screen shows, for tests and the bot.
  const std::vector<MonsterItemDex*>& monsterList() const { return monsterList_; }
  const std::vector<MonsterDexEntry>& Entries() const { return entries_; }
  int Selected() const { return selected_; }
  // The shown model, null while none is.
  engine::GameObject* currentPet() const { return currentPet_.get(); }
  engine::GameObject* ModelOf(int i) const;
  bool HasOwnModel(int i) const;  // false: the entry shows the stand-in
  bool SilhouetteShown() const;
  const engine::Text* NameText() const { return name_.get(); }
  const engine::Image* DemoImg() const { return demoImg_.get(); }
  engine::GameObject* SpawnPoint() const { return spawnPoint_.get(); }

  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  void OrientSpawnPoint();
  void ShowModel(int i);
  void HideModel();

  engine::Ref<engine::GameObject> monsterDex_, stage_, spawnPoint_, currentPet_;
  engine::Ref<engine::Text> name_;
  engine::Ref<engine::Image> demoImg_;
  engine::Ref<engine::ParticleEffect> unlockEffect_;
  const engine::LightParams* mainLight_ = nullptr;
  std::vector<MonsterDexEntry> entries_;
  std::vector<MonsterItemDex*> monsterList_;
  std::vector<engine::Ref<engine::GameObject>> monsters_;  // one model per entry
  std::vector<bool> ownModel_;
  int selected_ = -1;
  float turn_ = 0.0f;
};

}  // namespace petloom
