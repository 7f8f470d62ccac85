// The frame loop. The order of the phases is documented in Scene.h.
#include "engine/core/Runtime.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/LocalAdSdk.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UISystem.h"

namespace groove {

Runtime::Runtime(Platform* platform, AdSdk* ads) {
  if (!platform) {
    ownPlatform_ = std::make_unique<Platform>();
    platform = ownPlatform_.get();
  }
  platform_ = platform;
  if (!ads) {
    ownAds_ = std::make_unique<LocalAdSdk>(&assets_, &files);
    ads = ownAds_.get();
  }
  ads_ = ads;
}

Runtime::~Runtime() {
  scene_.reset();
}

void Runtime::SetScene(std::unique_ptr<Scene> scene) {
  scene_.reset();  // the old scene's OnDisable and OnDestroy run first
  scene_ = std::move(scene);
  if (scene_) scene_->FinishLoad();
}

void Runtime::SetFocused(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  if (focused) justBack_ = true;
  if (Scene* s = scene_.get()) {
    // A handler may switch panels on, which adds live components: walk a copy.
    std::vector<Component*> live = s->LiveComponents();
    std::vector<Ref<Component>> refs(live.begin(), live.end());
    for (const Ref<Component>& c : refs)
      if (Component* alive = c.get()) alive->OnApplicationFocus(focused);
  }
}

void Runtime::Frame(double dt) {
  if (!focused_) {
    // Away: the world stands still and nobody reads input; the last picture
    // stays, and nothing is heard until the player is back.
    input.Clear();
    audioList_.muted = true;
    audioList_.stops.clear();
    for (AudioVoice& v : audioList_.voices) v.started = false;
    return;
  }
  if (justBack_) {
    justBack_ = false;
    const double normal = time.targetFrameRate > 0 ? 1.0 / time.targetFrameRate : 1.0 / 60.0;
    if (dt > normal) dt = normal;
  }
  int steps = time.BeginFrame(dt, &log);

  running_.swap(posted_);
  for (auto& task : running_) task();
  running_.clear();

  const bool adCovers = ads_->UpdateOverlay(input, time.unscaledDeltaTime);
  touchShield_.Apply(input, adCovers, time.unscaledDeltaTime);

  scenes.Step();
  if (Scene* s = scene_.get()) {
    UISystem::ProcessInput(*s, input);
    if (!s->physics) s->physics = std::make_unique<PhysicsWorld>();
    for (int i = 0; i < steps; ++i) {
      s->RunFixedUpdate();
      s->physics->Step(*s, time.fixedDeltaTime);
    }
    s->RunStart();
    s->RunUpdate();
    Animator::AdvanceAll(*s, time);
    AudioSource::AdvanceAll(*s, time);
    Renderer::UpdateVisibility(*s);
    s->RunDestroys();
  }
  scenes.EndOfFrame();

  drawList_.Clear();
  drawList_.screenWidth = input.screenWidth();
  drawList_.screenHeight = input.screenHeight();
  if (Scene* s = scene_.get()) {
    UISystem::Layout(*s, input.screenWidth(), input.screenHeight());
    Renderer::BuildWorldDrawList(*s, drawList_);
    UISystem::AppendDrawList(*s, drawList_);
    Renderer::BuildWorldDrawList(*s, drawList_, true);
  }
  ads_->AppendOverlay(drawList_);
  audioListBuilder_.Build(scene_.get(), audioMuted_, audioList_);
}

}  // namespace groove
