// In-game privacy panel buttons.
#include "front/GDPRInGameManager.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"

namespace groove {

// Handles the privacy panel's buttons: each operation plays the click sound first, then either
// starts an animator state on the panel or switches one text view on or off. The operations keep
// no record of what is open, so they can come in any order, and an unset reference just drops its
// part of the work.
void GDPRInGameManager::Describe(Schema<GDPRInGameManager>& s) {
  // The views and the animator are private to the panel's code but wired in the scene.
  s.Field("privacyPolicy", &GDPRInGameManager::privacyPolicy)
      .Field("termsAndConditions", &GDPRInGameManager::termsAndConditions)
      .Field("panelAnimator", &GDPRInGameManager::panelAnimator)
      .Field("sfx1", &GDPRInGameManager::sfx1)
      .Field("sfxClips", &GDPRInGameManager::sfxClips)
      .Op("OpenGDPRPanel", &GDPRInGameManager::OpenGDPRPanel)
      .Op("CloseGDPRPanel", &GDPRInGameManager::CloseGDPRPanel)
      .Op("ShowPrivacyPolicy", &GDPRInGameManager::ShowPrivacyPolicy)
      .Op("HidePrivacyPolicy", &GDPRInGameManager::HidePrivacyPolicy)
      .Op("ShowTermsAndConditions", &GDPRInGameManager::ShowTermsAndConditions)
      .Op("HideTermsAndConditions", &GDPRInGameManager::HideTermsAndConditions);
}

void GDPRInGameManager::Click() {
  AudioSource* source = sfx1.get();
  // The click is clip 1, so the list needs at least two entries; with fewer, or without a source,
  // the button still does its job silently.
  if (!source || sfxClips.size() <= static_cast<size_t>(kClickClip)) return;
  source->clip = sfxClips[kClickClip];
  source->Play();
}

void GDPRInGameManager::OpenGDPRPanel() {
  Click();
  if (Animator* a = panelAnimator.get()) a->Play(kOpenState);
}

void GDPRInGameManager::CloseGDPRPanel() {
  Click();
  // Only starts the closing state. The text views are not touched, so one that was left shown
  // keeps its own active flag.
  if (Animator* a = panelAnimator.get()) a->Play(kCloseState);
}

void GDPRInGameManager::ShowPrivacyPolicy() {
  Click();
  if (GameObject* go = privacyPolicy.get()) go->SetActive(true);
}

void GDPRInGameManager::HidePrivacyPolicy() {
  Click();
  if (GameObject* go = privacyPolicy.get()) go->SetActive(false);
}

void GDPRInGameManager::ShowTermsAndConditions() {
  Click();
  if (GameObject* go = termsAndConditions.get()) go->SetActive(true);
}

void GDPRInGameManager::HideTermsAndConditions() {
  Click();
  if (GameObject* go = termsAndConditions.get()) go->SetActive(false);
}

GROOVE_COMPONENT(GDPRInGameManager)

}  // namespace groove
