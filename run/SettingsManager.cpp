// Settings panel, its file and the sound switches.
#include "run/SettingsManager.h"

#include <sstream>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "run/MyGameManager.h"

namespace groove {

void SettingsManager::Describe(Schema<SettingsManager>& s) {
  using S = SettingsManager;
  s.Private("musicOn", &S::musicOn)
      .Private("effectsOn", &S::effectsOn)
      .Field("settingsPanel", &S::settingsPanel)
      .Field("gameManager", &S::gameManager)
      .Field("musicSources", &S::musicSources)
      .Field("effectSources", &S::effectSources)
      .Field("musicIcon", &S::musicIcon)
      .Field("effectsIcon", &S::effectsIcon)
      .Field("musicInfo", &S::musicInfo)
      .Field("effectsInfo", &S::effectsInfo)
      .Field("soundSprites", &S::soundSprites)
      .Field("sfx1", &S::sfx1)
      .Field("sfxClips", &S::sfxClips)
      .Op("OpenSettings", &S::OpenSettings)
      .Op("CloseSettings", &S::CloseSettings)
      .Op("ToggleMusic", &S::ToggleMusic)
      .Op("ToggleEffects", &S::ToggleEffects);
}

std::string SettingsManager::Format(bool music, bool effects) {
  return std::string("music=") + (music ? "on" : "off") + "\neffects=" + (effects ? "on" : "off") +
         "\n";
}

bool SettingsManager::Parse(const std::string& text, bool& music, bool& effects,
                            std::string& error) {
  bool m = music, e = effects, sawMusic = false, sawEffects = false;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const size_t eq = line.find('=');
    const std::string key = line.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : line.substr(eq + 1);
    bool* target = key == "music" ? &m : key == "effects" ? &e : nullptr;
    if (!target || (value != "on" && value != "off")) {
      error = "line " + std::to_string(number) + ": expected music=on|off or effects=on|off";
      return false;
    }
    *target = value == "on";
    (key == "music" ? sawMusic : sawEffects) = true;
  }
  if (!sawMusic || !sawEffects) {
    error = "needs both a music and an effects line";
    return false;
  }
  music = m;
  effects = e;
  return true;
}

void SettingsManager::Awake() {
  Load();
  Apply();
}

void SettingsManager::Load() {
  Files& files = runtime().files;
  if (!files.Exists(kFileName)) return;  // first start: everything on
  std::vector<uint8_t> bytes;
  std::string error;
  if (!files.Read(kFileName, bytes, &error, kMaxFileBytes)) {
    log().Write(std::string("Settings: cannot read ") + kFileName + ": " + error +
                "; sound stays on");
    return;
  }
  if (!Parse(std::string(bytes.begin(), bytes.end()), musicOn, effectsOn, error))
    log().Write(std::string("Settings: ") + kFileName + ": " + error + "; sound stays on");
}

void SettingsManager::Save() {
  const std::string text = Format(musicOn, effectsOn);
  std::string error;
  if (!runtime().files.WriteAtomic(kFileName, std::vector<uint8_t>(text.begin(), text.end()),
                                   &error))
    log().Write(std::string("Settings: cannot save ") + kFileName + ": " + error);
}

void SettingsManager::Apply() {
  for (const auto& a : musicSources)
    if (a) a->mute = !musicOn;
  for (const auto& a : effectSources)
    if (a) a->mute = !effectsOn;
  const size_t musicLook = musicOn ? 0 : 1, effectsLook = effectsOn ? 0 : 1;
  if (musicIcon && musicLook < soundSprites.size()) musicIcon->sprite = soundSprites[musicLook];
  if (effectsIcon && effectsLook < soundSprites.size())
    effectsIcon->sprite = soundSprites[effectsLook];
  if (musicInfo) musicInfo->text = musicOn ? "On" : "Off";
  if (effectsInfo) effectsInfo->text = effectsOn ? "On" : "Off";
}

void SettingsManager::ClickSound() {
  if (sfx1 && sfxClips.size() > 1) {
    sfx1->clip = sfxClips[1];
    sfx1->Play();
  }
}

void SettingsManager::Update() {
  // The back key closes the panel. The game manager reads the key in the same
  // frame, so its state goes back to the menu's only in the next one.
  if (restoreBackKey_) {
    restoreBackKey_ = false;
    if (gameManager) gameManager->backPhoneKeyState = MyGameManager::BackPhoneKeyState::CanExitGame;
  }
  if (settingsPanel && settingsPanel->activeInHierarchy() && input().backKeyDown()) CloseSettings();
}

void SettingsManager::OpenSettings() {
  ClickSound();
  if (settingsPanel) settingsPanel->SetActive(true);
  restoreBackKey_ = false;
  if (gameManager) gameManager->backPhoneKeyState = MyGameManager::BackPhoneKeyState::NotApplicable;
}

void SettingsManager::CloseSettings() {
  ClickSound();
  if (settingsPanel) settingsPanel->SetActive(false);
  restoreBackKey_ = true;
}

void SettingsManager::ToggleMusic() {
  musicOn = !musicOn;
  Apply();
  ClickSound();
  Save();
}

void SettingsManager::ToggleEffects() {
  effectsOn = !effectsOn;
  Apply();
  ClickSound();  // heard only when effects are now on
  Save();
}

GROOVE_COMPONENT(SettingsManager)

}  // namespace groove
