// The game scene's privacy panel: shows the privacy policy and the terms
// again. It only shows texts; the consent on file stays as it is.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace groove {

class Animator;
class AudioSource;

class GDPRInGameManager final : public Component {
 public:
  static constexpr int kClickClip = 1;
  static constexpr const char* kOpenState = "GDPR InGame Panel Open";
  static constexpr const char* kCloseState = "GDPR InGame Panel Close";

  static void Describe(Schema<GDPRInGameManager>& s);

  Ref<AudioSource> sfx1;
  std::vector<AudioClip> sfxClips;

  void OpenGDPRPanel();
  void CloseGDPRPanel();
  void ShowPrivacyPolicy();
  void HidePrivacyPolicy();
  void ShowTermsAndConditions();
  void HideTermsAndConditions();

 private:
  void Click();

  Ref<GameObject> privacyPolicy;
  Ref<GameObject> termsAndConditions;
  Ref<Animator> panelAnimator;
};

}  // namespace groove
