/*
 * Copies the caption's text for the current language into the Text widget of the same object, at
 * start and whenever Apply is called.
 */
#include "game/core/localization_text.h"

#include "engine/device/language.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"

namespace petloom {

void LocalizationText::start() {
  text = gameObject().getComponent<engine::Text>();
  Apply();
}

void LocalizationText::Apply() {
  if (!text) text = gameObject().getComponent<engine::Text>();
  // Without a widget nothing is logged; only a missing caption is.
  if (!text) return;
  if (!textData) {
    engine::Log::warnf("{}: LocalizationText has no caption asset; the text is left as it is", gameObject().name());
    return;
  }
  text->setText(textData->ForLanguage(engine::currentLanguage()));
}

}  // namespace petloom
