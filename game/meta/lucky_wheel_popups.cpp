/*
 * Fills the prize popup from the kind and number won, tinting its backing image, showing one food
 * icon and keeping the claim action. Connect has to run before Init, since Init skips each part
 * that is not linked.
 */
#include "game/meta/lucky_wheel_popups.h"

#include <fmt/format.h>

#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace petloom {

namespace {
const std::string kEmpty;
}

void LuckyWheelPrizePopup::Connect(const Links& links) {
  prizeImage_.reset(links.prizeImage);
  prizeNumberText_.reset(links.prizeNumberText);
  for (std::size_t i = 0; i < kindIcons_.size(); ++i) kindIcons_[i].reset(links.kindIcons[i]);
}

void LuckyWheelPrizePopup::Init(PrizeType kind, int number, Action onClaimAction) {
  kind_ = kind;
  if (auto* img = prizeImage_.get()) {
    engine::Color c = ItemKindColor(CartKindOf(kind));
    c.a = 0.35f;
    img->color = c;
  }
  // The number of a PrizeType is also its place in kindIcons_, so Fish (2) leaves only the third
  // icon active.
  for (std::size_t i = 0; i < kindIcons_.size(); ++i)
    if (auto* o = kindIcons_[i].get()) o->setActive(static_cast<int>(i) == static_cast<int>(kind));
  if (auto* t = prizeNumberText_.get()) t->setText(fmt::format("+ {}", number));
  _onClaimAction = std::move(onClaimAction);
}

const std::string& LuckyWheelPrizePopup::NumberText() const {
  auto* t = prizeNumberText_.get();
  return t ? t->text : kEmpty;
}

}  // namespace petloom
