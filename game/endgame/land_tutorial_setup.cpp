/*
 * Builds the tutorial's objects under one holder and hands them to EndgameTutorials. Each world
 * hint is a marker with a cone and a caption board, driven by a LandHint that knows the areas it
 * may point at; the screen hint is a panel on the HUD canvas with a moving finger. The hints are
 * created inactive, so nothing shows until one is activated. The arrow and the hints must exist
 * before the final Connect, which receives their pointers.
 */
#include "game/endgame/land_tutorial_setup.h"

#include <string_view>

#include "engine/render/model_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "game/endgame/endgame_tutorials.h"
#include "game/endgame/land_hint.h"
#include "game/meta/tut_indicator.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

using engine::GameObject;
using engine::vec3;

constexpr float kPointerHeight = 2.8f;  // the pointer's tip above the area
constexpr float kCaptionWidth = 7.0f;   // metres across a caption

// landRoot is the holder that BuildLandTutorials passes in, so the hint hangs under it and also
// uses it as faceLike.
GameObject& worldHint(engine::World& w, GameObject& landRoot, const char* name, std::string_view caption,
                      const std::vector<GameObject*>& targets) {
  auto& o = w.create(name, &landRoot);
  auto& marker = w.create("Marker", &o);
  marker.transform().setLocalPosition(vec3(0, kPointerHeight, 0));
  engine::Color yellow = ui::hex(0xffd54f);
  // Turned 180 degrees about X, the cone points down. It is 1.6 tall and centred 0.8 above the
  // marker, so its tip sits at 0.8 - 0.8 = 0, exactly at the marker's kPointerHeight.
  auto& tip = engine::spawnPrimitive(w, &marker, "Pointer", "cone", vec3(0, 0.8f, 0), vec3(1.3f, 1.6f, 1.3f), yellow,
                                     vec3(180, 0, 0));
  if (auto* r = tip.getComponent<engine::ModelRenderer>()) {
    r->material().emissive = true;
    r->material().emission = ui::hex(0x8a6d00);
  }
  // The scale is 7 / 640, about 0.011 metres per unit, so the 640 by 200 board measures 7 by about
  // 2.19 metres.
  auto& board = ui::worldPanel(w, marker, "Caption", {640.0f, 200.0f}, kCaptionWidth / 640.0f, 3);
  board.transform().setLocalPosition(vec3(0, 2.8f, 0));
  ui::image(ui::fill(w, board, "Back"), ui::hex(0x3b2a5c, 0.85f), 60);
  // Two lines at most in every language.
  ui::captioned(ui::text(ui::fill(w, board, "Text", 16), "", 50, ui::hex(0xffffff), 4, ui::hex(0x1b1035)), caption)
      .wrap = true;
  auto& hint = o.addComponent<LandHint>();
  LandHint::Parts p;
  p.targets = targets;
  p.faceLike = &landRoot;
  p.pointer = &marker;
  // Must equal the marker's local position set above, hence the shared constant.
  p.pointerRest = vec3(0, kPointerHeight, 0);
  hint.Connect(p);
  o.setActive(false);
  return o;
}

// Beside the complete button, on its left: a caption and a finger nudging toward it.
GameObject* screenHint(engine::World& w, const LandTutorialTargets& t) {
  // With no canvas or no button the result is null, and donePanel is then passed on as null.
  if (!t.hudCanvas || !t.completeButton) return nullptr;
  const engine::RectNode& b = *t.completeButton;
  auto& o = ui::node(w, *t.hudCanvas, "DonePanel", b.anchorMin, b.anchoredPosition + engine::vec2(-330, 0), {440, 150});
  // The HUD draws its children in order and its popups were built before this hint:
  // stand right after the button, so every popup opened later covers the hint as it
  // covers the button.
  if (b.gameObject().parent() == t.hudCanvas) o.setSiblingIndex(b.gameObject().siblingIndex() + 1);
  ui::image(o, ui::hex(0x3b2a5c, 0.88f), 40);
  ui::captioned(ui::text(ui::fill(w, o, "Text", 12), "", 34, ui::hex(0xffffff), 4, ui::hex(0x1b1035)),
                "tut_complete_button");
  // Anchored to the middle of the panel's right edge and 30 units past it, on the side where the
  // button is.
  auto& finger = ui::node(w, o, "Finger", {1.0f, 0.5f}, {30, 0}, {70, 70});
  ui::image(finger, ui::hex(0xffd54f), 35);
  auto& hint = o.addComponent<LandHint>();
  LandHint::Parts p;
  p.screenNode = finger.getComponent<engine::RectNode>();
  hint.Connect(p);
  o.setActive(false);
  return &o;
}

}  // namespace

LandTutorialSetup BuildLandTutorials(engine::World& w, GameObject& landRoot, const LandTutorialTargets& t) {
  LandTutorialSetup out;
  auto& holder = w.create("EndgameTutorials", &landRoot);
  out.tutorial2 = &worldHint(w, holder, "Tutorial2", "tut_feed_pet", t.feed);
  out.tutorial3 = &worldHint(w, holder, "Tutorial3", "tut_upgrade_pet", t.upgrade);
  out.tutorial4 = &worldHint(w, holder, "Tutorial4", "tut_finish_level", t.finish);
  out.tutorial6 = &worldHint(w, holder, "Tutorial6", "tut_fight_trainer", t.fight);
  out.donePanel = screenHint(w, t);
  // Fills out.arrow, which the next line dereferences and the parts below copy, so it has to run
  // before both.
  BuildTutArrow(w, holder, out.arrow);
  if (t.runner) out.arrow->playerTransform.reset(t.runner);
  out.tutorials = &holder.addComponent<EndgameTutorials>();
  EndgameTutorials::Parts p;
  p.tutorial2 = out.tutorial2;
  p.tutorial3 = out.tutorial3;
  p.tutorial4 = out.tutorial4;
  p.tutorial6 = out.tutorial6;
  p.donePanel = out.donePanel;
  p.indicator = out.arrow;
  out.tutorials->Connect(p);
  return out;
}

}  // namespace petloom
