// The settings panel of the menu: music and sound effects on or off, kept in
// a small file of their own beside the saved progress, so the progress file
// keeps its format. Vibration is not here: it is the menu's own toggle and
// starts on at every launch.
#pragma once

#include <cstddef>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

namespace groove {

class AudioSource;
class Image;
class MyGameManager;
class Text;

class SettingsManager final : public Component {
 public:
  static constexpr const char* kFileName = "Settings.txt";
  // Two short lines; a longer file is not a settings file and is refused unread.
  static constexpr std::size_t kMaxFileBytes = 256;

  static void Describe(Schema<SettingsManager>& s);

  // What the player chose; hosts and the audio list may read these.
  bool musicOn = true;
  bool effectsOn = true;

  Ref<GameObject> settingsPanel;
  Ref<MyGameManager> gameManager;
  std::vector<Ref<AudioSource>> musicSources;
  std::vector<Ref<AudioSource>> effectSources;
  Ref<Image> musicIcon;
  Ref<Image> effectsIcon;
  Ref<Text> musicInfo;
  Ref<Text> effectsInfo;
  std::vector<Sprite> soundSprites;  // 0 on, 1 off
  Ref<AudioSource> sfx1;
  std::vector<AudioClip> sfxClips;  // index 1: the button click

  void Awake() override;
  void Update() override;

  void OpenSettings();
  void CloseSettings();
  void ToggleMusic();
  void ToggleEffects();

  // The file's text for a pair of choices, and the other way round; a text
  // that is not a settings file gives false and leaves the choices alone.
  static std::string Format(bool music, bool effects);
  static bool Parse(const std::string& text, bool& music, bool& effects, std::string& error);

 private:
  void Load();
  void Save();
  void Apply();
  void ClickSound();
  bool restoreBackKey_ = false;
};

}  // namespace groove
