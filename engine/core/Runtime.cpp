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

Runtime* Runtime::current_ = nullptr;

Runtime::Runtime(Platform* platform, AdSdk* ads) {
  if (!platform) {
    ownPlatform_ = std::make_unique<Platform>();
    platform = ownPlatform_.get();
  }
  platform_ = platform;
  if (!ads) {
    localAds_ = std::make_unique<LocalAdSdk>();
    ads = localAds_.get();
  }
  ads_ = ads;
  current_ = this;
}

Runtime::~Runtime() {
  scene_.reset();
  if (current_ == this) current_ = nullptr;
}

void Runtime::SetScene(std::unique_ptr<Scene> scene) {
  scene_.reset();  // the old scene's OnDisable and OnDestroy run first
  scene_ = std::move(scene);
  if (scene_) {
    current_ = this;
    scene_->FinishLoad();
  }
}

void Runtime::Frame(double dt) {
  current_ = this;
  int steps = time.BeginFrame(dt);

  running_.swap(posted_);
  for (auto& task : running_) task();
  running_.clear();

  bool adCovers = localAds_ && localAds_->Update(input, time.unscaledDeltaTime);
  if (adCovers) input.Clear();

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
  }
  if (localAds_) localAds_->AppendDrawList(drawList_);
  audioListBuilder_.Build(scene_.get(), audioMuted_, audioList_);
}

}  // namespace groove
