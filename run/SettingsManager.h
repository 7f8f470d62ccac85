// The settings panel of the menu: music and sound effects on or off, the
// text size, reduced motion and a left-handed layout, kept in a small file of
// their own beside the saved progress, so the progress file keeps its format.
// Its last button reports a problem: the host keeps the session's recording
// for the player to send, and the panel shows where it went.
// Vibration is not here: it is the menu's own toggle and starts on at every
// launch. Text size and reduced motion go to the runtime (Accessibility),
// which the UI and the animators read; the left-handed layout mirrors the
// listed HUD elements across the screen.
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
class RectTransform;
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
  int textSize = 0;  // 0 normal, 1 large, 2 larger
  bool reducedMotion = false;
  bool leftHanded = false;

  Ref<GameObject> settingsPanel;
  Ref<MyGameManager> gameManager;
  std::vector<Ref<AudioSource>> musicSources;
  std::vector<Ref<AudioSource>> effectSources;
  Ref<Image> musicIcon;
  Ref<Image> effectsIcon;
  Ref<Text> musicInfo;
  Ref<Text> effectsInfo;
  Ref<Text> textSizeInfo;
  Ref<Text> motionInfo;
  Ref<Text> handInfo;
  Ref<Text> reportInfo;           // where the last report went, until the panel closes
  std::vector<float> textScales;  // per text size (scene): normal first
  std::vector<Ref<RectTransform>> leftHandMirrored;  // the pause button and the top row
  std::vector<Sprite> soundSprites;                  // 0 on, 1 off
  Ref<AudioSource> sfx1;
  std::vector<AudioClip> sfxClips;  // index 1: the button click

  void Awake() override;
  void Update() override;

  void OpenSettings();
  void CloseSettings();
  void ToggleMusic();
  void ToggleEffects();
  void CycleTextSize();
  void ToggleReducedMotion();
  void ToggleLeftHanded();
  void ReportProblem();
  void ShowReport(const std::string& where);  // the host's answer

  static constexpr int kTextSizes = 3;
  struct Choices {
    bool music = true, effects = true;
    int textSize = 0;
    bool reducedMotion = false, leftHanded = false;
  };
  // The file's text for the choices, and the other way round; a text that is
  // not a settings file gives false and leaves the choices alone. The music
  // and effects lines must be there; the others may be missing (a file from
  // before they existed) and keep their defaults.
  static std::string Format(const Choices& c);
  static bool Parse(const std::string& text, Choices& c, std::string& error);

 private:
  void Load();
  void Save();
  void Apply();
  void ClickSound();
  void Changed();  // a choice changed: show it, click, save
  void Mirror();
  bool restoreBackKey_ = false;
  bool mirrored_ = false;  // the listed elements are mirrored now
};

}  // namespace groove
