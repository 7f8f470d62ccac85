// The runtime: services that outlive scenes, the current scene and the
// frame loop that hosts drive with Frame(dt).
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioList.h"
#include "engine/audio/AudioListBuilder.h"
#include "engine/core/Accessibility.h"
#include "engine/core/AssetLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/AdSdk.h"
#include "engine/platform/Files.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/TouchShield.h"
#include "engine/render/DrawList.h"

namespace groove {

class Scene;

class Runtime {
 public:
  // platform and ads may be null: then the runtime's own defaults serve (the
  // built-in ads, reading their content from this runtime's assets).
  explicit Runtime(Platform* platform = nullptr, AdSdk* ads = nullptr);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  AssetLibrary& assets() { return assets_; }
  const AssetLibrary& assets() const { return assets_; }

  Time time;
  Input input;
  Random random;
  Log log;
  Files files;
  Accessibility accessibility;  // the player's text size and reduced motion
  SceneManager scenes{*this};

  Platform& platform() { return *platform_; }
  AdSdk& ads() { return *ads_; }

  Scene* scene() const { return scene_.get(); }
  void SetScene(std::unique_ptr<Scene> scene);  // tears the old one down first

  // One frame of real length dt seconds (the phases are listed in Scene.h).
  void Frame(double dt);
  const DrawList& drawList() const { return drawList_; }
  // What to make heard for the frame just run; hosts play only this.
  const AudioList& audioList() const { return audioList_; }
  // The listener's mute, for hosts (a window in the background, say): the
  // audio list says so and every voice is silent; sources play on unheard.
  void SetAudioMuted(bool muted) { audioMuted_ = muted; }
  bool audioMuted() const { return audioMuted_; }
  void SetScreen(int width, int height) { input.SetScreen(width, height); }
  // The part of the screen no notch or bar covers (see ScreenInsets).
  void SetSafeArea(ScreenInsets insets) { input.SetSafeArea(insets); }

  // The host reports that the application left the foreground or came back
  // (window focus, minimising, a hidden browser tab). Every live component
  // hears OnApplicationFocus; while away, frames advance nothing (no time,
  // physics, updates, animation or sound), and the first frame back has a
  // normal length however long the player was gone.
  void SetFocused(bool focused);
  bool focused() const { return focused_; }

  // Work queued to run on the main thread at the start of the next frame
  // (the ad SDK's callbacks arrive this way).
  void Post(std::function<void()> task) { posted_.push_back(std::move(task)); }

 private:
  AssetLibrary assets_;  // before the scenes, which hold what it loaded
  std::unique_ptr<Platform> ownPlatform_;
  Platform* platform_;
  std::unique_ptr<AdSdk> ownAds_;
  AdSdk* ads_;
  std::unique_ptr<Scene> scene_;
  DrawList drawList_;
  AudioList audioList_;
  AudioListBuilder audioListBuilder_;
  bool audioMuted_ = false;
  TouchShield touchShield_;
  std::vector<std::function<void()>> posted_;
  std::vector<std::function<void()>> running_;
  bool focused_ = true;
  bool justBack_ = false;
};

}  // namespace groove
