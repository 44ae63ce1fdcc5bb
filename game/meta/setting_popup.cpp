/*
 * Shows the stored settings through paired or listed objects and changes them on a press. Connect
 * turns the builder's raw pointers into Refs. The presses then share one path: store or report the
 * new value, then call Refresh, which reads the settings back, so the images follow what was
 * stored, not what was pressed.
 */
#include "game/meta/setting_popup.h"

#include "engine/scene/game_object.h"
#include "game/core/graphics_settings.h"
#include "game/core/shown.h"
#include "game/data/preferences_manager.h"

namespace petloom {

namespace {

using PM = PreferencesManager;

}  // namespace

void SettingPopup::Connect(Parts parts) {
  sound_ = {engine::Ref<engine::GameObject>(parts.sound.on), engine::Ref<engine::GameObject>(parts.sound.off)};
  vibration_ = {engine::Ref<engine::GameObject>(parts.vibration.on),
                engine::Ref<engine::GameObject>(parts.vibration.off)};
  reducedMotion_ = {engine::Ref<engine::GameObject>(parts.reducedMotion.on),
                    engine::Ref<engine::GameObject>(parts.reducedMotion.off)};
  // Cleared first, so a repeated Connect replaces the entries instead of adding duplicates.
  antiAliasing_.clear();
  for (const Choice& c : parts.antiAliasing) antiAliasing_.emplace_back(c.value, engine::Ref<engine::GameObject>(c.shown));
  meshDetail_.clear();
  for (const Choice& c : parts.meshDetail) meshDetail_.emplace_back(c.value, engine::Ref<engine::GameObject>(c.shown));
  marks_.clear();
  for (const LanguageMark& m : parts.languages) marks_.emplace_back(m.language, engine::Ref<engine::GameObject>(m.mark));
  onSoundChanged_ = std::move(parts.onSoundChanged);
  onLanguageChanged_ = std::move(parts.onLanguageChanged);
}

void SettingPopup::Refresh() {
  const auto show = [](Images& images, bool on) {
    setShown(images.on, on);
    setShown(images.off, !on);
  };
  show(sound_, PM::Sound());
  show(vibration_, PM::Vibration());
  show(reducedMotion_, PM::ReducedMotion());
  const int samples = StoredAntiAliasing(), detail = StoredMeshDetail();
  // A stored value that equals no choice leaves every caption of that row hidden.
  for (auto& [value, shown] : antiAliasing_) setShown(shown, value == samples);
  for (auto& [value, shown] : meshDetail_) setShown(shown, value == detail);
  const engine::Language current = engine::currentLanguage();
  for (auto& [language, mark] : marks_) setShown(mark, language == current);
}

void SettingPopup::OnPreShow() { Refresh(); }

void SettingPopup::TurnSound() {
  PM::SetSound(!PM::Sound());
  Refresh();
  // Called after the flag is stored, so a handler that reads PM::Sound() gets the new value.
  if (onSoundChanged_) onSoundChanged_();
}

void SettingPopup::TurnVibration() {
  PM::SetVibration(!PM::Vibration());
  Refresh();
}

void SettingPopup::TurnReducedMotion() {
  PM::SetReducedMotion(!PM::ReducedMotion());
  Refresh();
}

void SettingPopup::NextAntiAliasing() {
  // The petloom:: is needed: inside the class the plain name finds this member, which takes no
  // argument.
  StoreAntiAliasing(petloom::NextAntiAliasing(StoredAntiAliasing()));
  ApplyGraphicsSettings();
  Refresh();
}

void SettingPopup::NextMeshDetail() {
  StoreMeshDetail(petloom::NextMeshDetail(StoredMeshDetail()));
  ApplyGraphicsSettings();
  Refresh();
}

void SettingPopup::ChooseLanguage(engine::Language language) {
  // Runs before Refresh, which marks whatever currentLanguage() returns by then; the popup does
  // not store the pick itself.
  if (onLanguageChanged_) onLanguageChanged_(language);
  Refresh();
}

}  // namespace petloom
