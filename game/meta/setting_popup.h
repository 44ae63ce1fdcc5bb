#pragma once
// The settings popup: the sound and vibration switches, and beyond them the
// reduced-motion switch, the two graphics choices and the language picker.
//   OnPreShow(): each switch's on image shown iff its stored flag is on, its off image
//     iff it is off; the picked (or shown) language is marked.
//   TurnSound(): stores the inverted Sound flag, updates its images and calls
//     onSoundChanged, so the change is heard at once (the scene connects it to every
//     live sound router's ChangeSoundVolumn()).
//   TurnVibration(), TurnReducedMotion(): the same for their flags.
//   NextAntiAliasing(), NextMeshDetail(): store the next step of that graphics setting
//     (game/core/graphics_settings.h), show its caption and apply it (seen next frame).
//   ChooseLanguage(l): stores the pick and calls onLanguageChanged, which rewrites the
//     captions on screen.
//   PrivacyPolicy(): nothing; the main HUD's privacy button opens the page.
#include <functional>
#include <vector>

#include "engine/device/language.h"
#include "engine/scene/handle.h"
#include "game/meta/base_popup.h"

namespace engine {
class GameObject;
}

namespace petloom {

class SettingPopup : public BasePopup {
 public:
  struct Switch {
    engine::GameObject* on = nullptr;
    engine::GameObject* off = nullptr;
  };
  struct LanguageMark {
    engine::Language language = engine::Language::Other;
    engine::GameObject* mark = nullptr;  // shown on the picked language's button
  };
  // One caption of a graphics choice, shown while the stored setting is `value`.
  struct Choice {
    int value = 0;
    engine::GameObject* shown = nullptr;
  };
  struct Parts {
    Switch sound, vibration, reducedMotion;
    std::vector<Choice> antiAliasing, meshDetail;
    std::vector<LanguageMark> languages;
    std::function<void()> onSoundChanged;  // empty until the scene has sound routers
    std::function<void(engine::Language)> onLanguageChanged;
  };
  // Once, by the scene builder.
  void Connect(Parts parts);

  void OnPreShow() override;
  void TurnSound();
  void TurnVibration();
  void TurnReducedMotion();
  void NextAntiAliasing();
  void NextMeshDetail();
  void ChooseLanguage(engine::Language language);
  void PrivacyPolicy() {}

 private:
  void Refresh();
  struct Images {
    engine::Ref<engine::GameObject> on, off;
  };
  Images sound_, vibration_, reducedMotion_;
  std::vector<std::pair<int, engine::Ref<engine::GameObject>>> antiAliasing_, meshDetail_;
  std::vector<std::pair<engine::Language, engine::Ref<engine::GameObject>>> marks_;
  std::function<void()> onSoundChanged_;
  std::function<void(engine::Language)> onLanguageChanged_;
};

}  // namespace petloom
