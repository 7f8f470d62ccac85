// Settings panel, its file and the sound switches.
#include "run/SettingsManager.h"

#include <initializer_list>
#include <sstream>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "run/MyGameManager.h"

namespace groove {

void SettingsManager::Describe(Schema<SettingsManager>& s) {
  using S = SettingsManager;
  s.Private("musicOn", &S::musicOn)
      .Private("effectsOn", &S::effectsOn)
      .Private("textSize", &S::textSize)
      .Private("reducedMotion", &S::reducedMotion)
      .Private("leftHanded", &S::leftHanded)
      .Private("mirrored", &S::mirrored_)
      .Field("settingsPanel", &S::settingsPanel)
      .Field("gameManager", &S::gameManager)
      .Field("musicSources", &S::musicSources)
      .Field("effectSources", &S::effectSources)
      .Field("musicIcon", &S::musicIcon)
      .Field("effectsIcon", &S::effectsIcon)
      .Field("musicInfo", &S::musicInfo)
      .Field("effectsInfo", &S::effectsInfo)
      .Field("textSizeInfo", &S::textSizeInfo)
      .Field("motionInfo", &S::motionInfo)
      .Field("handInfo", &S::handInfo)
      .Field("reportInfo", &S::reportInfo)
      .Field("textScales", &S::textScales)
      .Field("leftHandMirrored", &S::leftHandMirrored)
      .Field("soundSprites", &S::soundSprites)
      .Field("sfx1", &S::sfx1)
      .Field("sfxClips", &S::sfxClips)
      .Op("OpenSettings", &S::OpenSettings)
      .Op("CloseSettings", &S::CloseSettings)
      .Op("ToggleMusic", &S::ToggleMusic)
      .Op("ToggleEffects", &S::ToggleEffects)
      .Op("CycleTextSize", &S::CycleTextSize)
      .Op("ToggleReducedMotion", &S::ToggleReducedMotion)
      .Op("ToggleLeftHanded", &S::ToggleLeftHanded)
      .Op("ReportProblem", &S::ReportProblem)
      .Op("ShowReport", &S::ShowReport);
}

namespace {

constexpr const char* kTextSizeWords[SettingsManager::kTextSizes] = {"normal", "large", "larger"};
constexpr const char* kTextSizeLabels[SettingsManager::kTextSizes] = {"Normal", "Large", "Larger"};

}  // namespace

std::string SettingsManager::Format(const Choices& c) {
  auto onOff = [](bool b) { return b ? "on" : "off"; };
  return std::string("music=") + onOff(c.music) + "\neffects=" + onOff(c.effects) +
         "\ntext=" + kTextSizeWords[c.textSize >= 0 && c.textSize < kTextSizes ? c.textSize : 0] +
         "\nmotion=" + (c.reducedMotion ? "reduced" : "full") +
         "\nhand=" + (c.leftHanded ? "left" : "right") + "\n";
}

bool SettingsManager::Parse(const std::string& text, Choices& out, std::string& error) {
  Choices c = out;
  bool sawMusic = false, sawEffects = false;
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
    // A known key with one of its words, or the line is not ours.
    auto index = [&](std::initializer_list<const char*> words) {
      int i = 0;
      for (const char* w : words) {
        if (value == w) return i;
        ++i;
      }
      return -1;
    };
    int i = -1;
    if (key == "music" && (i = index({"off", "on"})) >= 0) {
      c.music = i == 1;
      sawMusic = true;
    } else if (key == "effects" && (i = index({"off", "on"})) >= 0) {
      c.effects = i == 1;
      sawEffects = true;
    } else if (key == "text" &&
               (i = index({kTextSizeWords[0], kTextSizeWords[1], kTextSizeWords[2]})) >= 0) {
      c.textSize = i;
    } else if (key == "motion" && (i = index({"full", "reduced"})) >= 0) {
      c.reducedMotion = i == 1;
    } else if (key == "hand" && (i = index({"right", "left"})) >= 0) {
      c.leftHanded = i == 1;
    }
    if (i < 0) {
      error = "line " + std::to_string(number) +
              ": expected music=on|off, effects=on|off, text=normal|large|larger, "
              "motion=full|reduced or hand=right|left";
      return false;
    }
  }
  if (!sawMusic || !sawEffects) {
    error = "needs both a music and an effects line";
    return false;
  }
  out = c;
  return true;
}

void SettingsManager::Awake() {
  Load();
  Apply();
}

void SettingsManager::Load() {
  Files& files = runtime().files;
  if (!files.Exists(kFileName)) return;  // first start: sound on, nothing else changed
  std::vector<uint8_t> bytes;
  std::string error;
  if (!files.Read(kFileName, bytes, &error, kMaxFileBytes)) {
    log().Write(std::string("Settings: cannot read ") + kFileName + ": " + error +
                "; sound stays on");
    return;
  }
  Choices c;
  if (!Parse(std::string(bytes.begin(), bytes.end()), c, error)) {
    log().Write(std::string("Settings: ") + kFileName + ": " + error + "; sound stays on");
    return;
  }
  musicOn = c.music;
  effectsOn = c.effects;
  textSize = c.textSize;
  reducedMotion = c.reducedMotion;
  leftHanded = c.leftHanded;
}

void SettingsManager::Save() {
  const std::string text = Format({musicOn, effectsOn, textSize, reducedMotion, leftHanded});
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
  if (textSize < 0 || textSize >= kTextSizes) textSize = 0;
  if (textSizeInfo) textSizeInfo->text = kTextSizeLabels[textSize];
  if (motionInfo) motionInfo->text = reducedMotion ? "Reduced" : "Full";
  if (handInfo) handInfo->text = leftHanded ? "Left" : "Right";
  Accessibility& a = runtime().accessibility;
  a.textScale = static_cast<size_t>(textSize) < textScales.size()
                    ? textScales[static_cast<size_t>(textSize)]
                    : 1.f;
  a.reducedMotion = reducedMotion;
  if (mirrored_ != leftHanded) Mirror();
}

void SettingsManager::Mirror() {
  // Across the screen's middle: the anchors, the pivot and the offset.
  for (const auto& r : leftHandMirrored) {
    if (!r) continue;
    const float minX = r->anchorMin.x;
    r->anchorMin.x = 1 - r->anchorMax.x;
    r->anchorMax.x = 1 - minX;
    r->pivot.x = 1 - r->pivot.x;
    r->anchoredPosition.x = -r->anchoredPosition.x;
  }
  mirrored_ = !mirrored_;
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
    // Cleared before the panel check below, so a close made in this same Update sets it again for
    // the next frame.
    restoreBackKey_ = false;
    if (gameManager) gameManager->backPhoneKeyState = MyGameManager::BackPhoneKeyState::CanExitGame;
  }
  if (settingsPanel && settingsPanel->activeInHierarchy() && input().backKeyDown()) CloseSettings();
}

void SettingsManager::OpenSettings() {
  ClickSound();
  if (reportInfo) reportInfo->text.clear();
  if (settingsPanel) settingsPanel->SetActive(true);
  restoreBackKey_ = false;
  if (gameManager) gameManager->backPhoneKeyState = MyGameManager::BackPhoneKeyState::NotApplicable;
}

void SettingsManager::CloseSettings() {
  ClickSound();
  if (settingsPanel) settingsPanel->SetActive(false);
  restoreBackKey_ = true;
}

void SettingsManager::Changed() {
  Apply();
  ClickSound();  // after Apply: heard only when effects are on now
  Save();
}

void SettingsManager::ToggleMusic() {
  musicOn = !musicOn;
  Changed();
}

void SettingsManager::ToggleEffects() {
  effectsOn = !effectsOn;
  Changed();
}

void SettingsManager::CycleTextSize() {
  textSize = (textSize + 1) % kTextSizes;
  Changed();
}

void SettingsManager::ToggleReducedMotion() {
  reducedMotion = !reducedMotion;
  Changed();
}

void SettingsManager::ToggleLeftHanded() {
  leftHanded = !leftHanded;
  Changed();
}

void SettingsManager::ReportProblem() {
  ClickSound();
  if (reportInfo) reportInfo->text.clear();
  // The host answers between frames, so that a replay of the session
  // shows what the player saw, wherever it runs.
  runtime().platform().ReportProblem(gameObject().name + "/SettingsManager");
}

void SettingsManager::ShowReport(const std::string& where) {
  log().Write("Settings: problem report: " + where);
  if (reportInfo) reportInfo->text = where;
}

GROOVE_COMPONENT(SettingsManager)

}  // namespace groove
