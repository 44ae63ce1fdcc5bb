/*
 * Builds the services around one engine, connects those that draw to the renderer, and takes
 * everything down again in a fixed order. Each service keeps to the engine it was given, so the
 * engine has to outlive the whole set. The process-wide options are applied by a separate function
 * that needs no Runtime.
 */
#include "engine/app/runtime.h"

#include <vector>

#include "engine/device/language.h"
#include "engine/device/rng.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/log/trace.h"
#include "engine/storage/assets_dir.h"
#include "engine/storage/files.h"
#include "engine/storage/pending_writes.h"
#include "engine/render/render_world.h"
#include "engine/anim/animators.h"
#include "engine/physics/physics.h"
#include "engine/audio/audio.h"
#include "engine/fx/particles.h"
#include "engine/tween/tween_manager.h"
#include "engine/camera/camera.h"
#include "engine/input/input_system.h"
#include "engine/input/script_player.h"
#include "engine/ui/ui_service.h"

namespace engine {

struct Runtime::Services {
  explicit Services(Engine& e, const Options& o) : input(e), ui(e), physics(e), tweens(e, 2048), animators(e), particles(e), audio(e), render(e, assetsDir()) {
    render.addContributor([this](DrawList& list) { particles.appendTo(list); }, 0);
    if (!o.script.empty()) {
      script = std::make_unique<ScriptPlayer>(e);
      script->load(o.script);
    }
    render.addContributor([this](DrawList& list) { ui.draw(list); }, 100);
    // The main camera sets the view of every frame.
    render.addContributor(
        [](DrawList& list) {
          // Without a main camera the list keeps the camera it already has.
          if (Camera* cam = Camera::main()) list.camera = cam->params();
        },
        -100);
  }
  // Members are built in this order and destroyed in reverse, so render, whose contributors reach
  // into ui and particles, is gone before either of them.
  InputSystem input;
  UI ui;
  Physics physics;
  TweenManager tweens;
  Animators animators;
  Particles particles;
  Audio audio;
  RenderWorld render;
  std::unique_ptr<ScriptPlayer> script;
};

Runtime::Runtime(const Options& options) : options_(options) { services_ = std::make_unique<Services>(engine_, options_); }

Runtime::~Runtime() {
  // Objects go first: their disable and destroy steps still talk to the services.
  World& w = engine_.world();
  // The loop walks a copy, so it does not depend on the root list staying unchanged while objects
  // are destroyed.
  std::vector<GameObject*> roots(w.roots().begin(), w.roots().end());
  for (GameObject* r : roots) w.destroy(*r);
  w.flushDestroyed();
  pending_writes::flush();  // what the objects saved as they went
  // The engine must still exist here: Audio's destructor, for one, removes its system from it.
  services_.reset();
}

std::uint64_t applyProcessOptions(const Options& o) {
  if (!o.dataDir.empty()) files::setDataDir(o.dataDir);
  std::uint64_t seed = o.seed;
  // The flag decides, not the value, so an explicit seed of 0 is used as given.
  if (o.seedGiven)
    Rng::seedAll(o.seed);
  else
    seed = Rng::seedAllFromEntropy();
  if (!o.lang.empty()) setLanguage(languageFromCode(o.lang));
  if (!o.trace.empty()) Trace::open(o.trace);
  return seed;
}

}  // namespace engine
