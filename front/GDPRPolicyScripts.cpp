// The consent scene's flow and the consent file.
#include "front/GDPRPolicyScripts.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "front/GDPRPlayerDecision.h"
#include "front/LoadingManager.h"

namespace groove {

namespace {
// Runs the consent scene. Awake reads the stored record and either goes straight to the game or
// shows the policy panel; the button operations then switch panels until GoToGame writes the
// record and starts the load. Update drives two independent things each frame: the countdown,
// which runs while the decline panel is visible, and the progress of a pending load. The two
// consent flags reflect what the file said, not what the player has just pressed.
void SetActive(const Ref<GameObject>& object, bool on) {
  if (GameObject* go = object.get()) go->SetActive(on);
}
}  // namespace

void GDPRPolicyScripts::Describe(Schema<GDPRPolicyScripts>& s) {
  s.Field("confirmationPanel", &GDPRPolicyScripts::confirmationPanel)
      .Field("declinePanel", &GDPRPolicyScripts::declinePanel)
      .Field("nowLoadingPanel", &GDPRPolicyScripts::nowLoadingPanel)
      .Field("gdprPanel", &GDPRPolicyScripts::gdprPanel)
      .Field("pleaseWait", &GDPRPolicyScripts::pleaseWait)
      .Field("termsAndConditionsPanel", &GDPRPolicyScripts::termsAndConditionsPanel)
      .Field("confirmationPanelTnC", &GDPRPolicyScripts::confirmationPanelTnC)
      .Field("loadingBar", &GDPRPolicyScripts::loadingBar)
      .Field("timerText", &GDPRPolicyScripts::timerText)
      .Field("confirmationPanelAnimator", &GDPRPolicyScripts::confirmationPanelAnimator)
      .Field("confirmationPanelTnCAnimator", &GDPRPolicyScripts::confirmationPanelTnCAnimator)
      .Private("timer", &GDPRPolicyScripts::timer)
      .Private("playerConcent", &GDPRPolicyScripts::playerConcent)
      .Private("termsNConditionsAccepted", &GDPRPolicyScripts::termsNConditionsAccepted)
      .Op("ShowConfirmationPanel", &GDPRPolicyScripts::ShowConfirmationPanel)
      .Op("HideConfirmationPanel", &GDPRPolicyScripts::HideConfirmationPanel)
      .Op("ReviewTermsAndConditions", &GDPRPolicyScripts::ReviewTermsAndConditions)
      .Op("GoBackToPrivacyPolicyReview", &GDPRPolicyScripts::GoBackToPrivacyPolicyReview)
      .Op("ShowConfirmationPanelTnC", &GDPRPolicyScripts::ShowConfirmationPanelTnC)
      .Op("HideConfirmationPanelTnC", &GDPRPolicyScripts::HideConfirmationPanelTnC)
      .Op("GoToGame", &GDPRPolicyScripts::GoToGame)
      .Op("ShowDeclinePanel", &GDPRPolicyScripts::ShowDeclinePanel);
}

void GDPRPolicyScripts::Awake() {
  // Must come before the test below, which reads the flags it fills. When the file is missing or
  // unreadable they are left as they were, false by default, and the panels are shown.
  LoadData();
  if (playerConcent && termsNConditionsAccepted) {
    GoToGame(kGameScene);  // the waiting notice stays up until the game replaces this scene
    return;
  }
  SetActive(pleaseWait, false);
  SetActive(gdprPanel, true);
}

void GDPRPolicyScripts::Start() {
  timer = kCountdownSeconds;
}

void GDPRPolicyScripts::Update() {
  QuitGame();
  StepLoad();
}

void GDPRPolicyScripts::LoadData() {
  Files& files = runtime().files;
  if (!files.Exists(kFileName)) return;
  std::vector<uint8_t> bytes;
  std::string error;
  if (!files.Read(kFileName, bytes, &error, kMaxFileBytes)) {
    log().Write(std::string("GDPRPolicyScripts: could not read ") + kFileName + " in " +
                files.Root() + ": " + error + "; asking for consent again");
    return;
  }
  // A file that is not our record (cut short, garbage, another class) says
  // nothing about consent: the panels come back and acceptance writes it anew.
  auto decoded = GDPRPlayerDecision::FromBytes(bytes);
  if (!decoded) {
    log().Write(std::string("GDPRPolicyScripts: ") + kFileName + " in " + files.Root() +
                " is unreadable (" + decoded.Error() + "); asking for consent again");
    return;
  }
  playerConcent = decoded.Value().gdprPlayerDecision;
  termsNConditionsAccepted = decoded.Value().TnCAccepted;
}

void GDPRPolicyScripts::SaveData() {
  // Both flags are written as true without consulting the members: reaching this call through
  // GoToGame is itself the acceptance.
  GDPRPlayerDecision decision;
  decision.gdprPlayerDecision = true;
  decision.TnCAccepted = true;
  std::string error;
  // A failed write is only logged; GoToGame carries on with the load regardless.
  if (!runtime().files.WriteAtomic(kFileName, decision.ToBytes(), &error))
    log().Write(std::string("GDPRPolicyScripts: could not save ") + kFileName + " in " +
                runtime().files.Root() + ": " + error);
}

void GDPRPolicyScripts::QuitGame() {
  const GameObject* panel = declinePanel.get();
  // Hiding the panel pauses the countdown and does not reset it, as the timer moves only past this
  // check.
  if (!panel || !panel->activeInHierarchy()) return;
  // Tested before the subtraction, so the frame that uses up the time still shows its text and the
  // quit comes on the next call. With frames of 0.5 s, ten calls take 5 down to 0 and the eleventh
  // quits.
  if (timer <= 0) {
    runtime().platform().Quit();
    return;
  }
  timer -= time().deltaTime;
  if (Text* label = timerText.get()) label->text = CountdownText(timer);
}

std::string GDPRPolicyScripts::CountdownText(float secondsLeft) {
  // The last frame before the quit may take the timer just below 0; the
  // player reads 0.0 there, not -0.0.
  char buf[64];
  // Rounded to a tenth, so 0.04 already reads 0.0 while the timer is still running.
  std::snprintf(buf, sizeof buf, "The game will close in: %.1f secs",
                static_cast<double>(std::max(secondsLeft, 0.f)));
  return buf;
}

void GDPRPolicyScripts::ShowConfirmationPanel() {
  SetActive(confirmationPanel, true);
}

void GDPRPolicyScripts::HideConfirmationPanel() {
  // Only starts the closing state. Deactivating the panel here would cut the animation short.
  if (Animator* a = confirmationPanelAnimator.get()) a->Play(kCloseState);
}

void GDPRPolicyScripts::ReviewTermsAndConditions() {
  // Switched off directly, without the closing animation, because the policy panel behind it goes
  // in the same step.
  SetActive(confirmationPanel, false);
  SetActive(gdprPanel, false);
  SetActive(termsAndConditionsPanel, true);
}

void GDPRPolicyScripts::GoBackToPrivacyPolicyReview() {
  SetActive(termsAndConditionsPanel, false);
  SetActive(gdprPanel, true);
}

void GDPRPolicyScripts::ShowConfirmationPanelTnC() {
  SetActive(confirmationPanelTnC, true);
}

void GDPRPolicyScripts::HideConfirmationPanelTnC() {
  if (Animator* a = confirmationPanelTnCAnimator.get()) a->Play(kCloseState);
}

void GDPRPolicyScripts::GoToGame(int sceneIndex) {
  // The flag comes from the file, so it is still false for a player who has just accepted
  // everything for the first time, and the terms panels have to be cleared away. On the direct
  // path from Awake they are left alone.
  if (!playerConcent) {
    SetActive(confirmationPanelTnC, false);
    SetActive(termsAndConditionsPanel, false);
  }
  SaveData();
  SetActive(nowLoadingPanel, true);
  // A new request replaces the previous handle, so StepLoad follows only the latest one.
  load_ = runtime().scenes.LoadSceneAsync(sceneIndex);
  StepLoad();
}

void GDPRPolicyScripts::StepLoad() {
  // There is no handle until GoToGame has run, nor after a load has ended, which lets Update call
  // this every frame.
  if (!load_) return;
  if (load_->isDone || load_->failed) {
    load_.reset();  // a failed load is in the log; this scene stays
    return;
  }
  // The engine reports up to 0.9 while it loads; the bar shows that as full.
  if (Slider* bar = loadingBar.get()) bar->value = LoadingManager::BarValue(load_->progress);
}

void GDPRPolicyScripts::ShowDeclinePanel() {
  SetActive(declinePanel, true);
}

GROOVE_COMPONENT(GDPRPolicyScripts)

}  // namespace groove
