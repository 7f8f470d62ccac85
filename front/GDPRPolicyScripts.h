// Drives the consent scene, the first scene the application opens: reads
// the consent file, skips straight to the game for a player who accepted
// both texts, otherwise walks the player through the privacy policy, the
// terms and their confirmations, and quits a few seconds after a decline.
#pragma once

#include <cstddef>

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace groove {

class Animator;
class Slider;
class Text;
struct AsyncOperation;
struct GDPRPlayerDecision;

class GDPRPolicyScripts final : public Component {
 public:
  static constexpr const char* kFileName = "gdprPlayerDesicion.gs";
  // A good file is a few hundred bytes; anything past this is refused unread.
  static constexpr std::size_t kMaxFileBytes = 4096;
  static constexpr int kGameScene = 1;
  static constexpr float kCountdownSeconds = 5;
  static constexpr const char* kCloseState = "GDPR Confirmation Panel Close";

  static void Describe(Schema<GDPRPolicyScripts>& s);

  Ref<GameObject> confirmationPanel;
  Ref<GameObject> declinePanel;
  Ref<GameObject> nowLoadingPanel;
  Ref<GameObject> gdprPanel;
  Ref<GameObject> pleaseWait;
  Ref<GameObject> termsAndConditionsPanel;
  Ref<GameObject> confirmationPanelTnC;
  Ref<Slider> loadingBar;
  Ref<Text> timerText;
  Ref<Animator> confirmationPanelAnimator;
  Ref<Animator> confirmationPanelTnCAnimator;
  float timer = kCountdownSeconds;
  bool playerConcent = false;
  bool termsNConditionsAccepted = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  void QuitGame();
  void ShowConfirmationPanel();
  void HideConfirmationPanel();
  void ReviewTermsAndConditions();
  void GoBackToPrivacyPolicyReview();
  void ShowConfirmationPanelTnC();
  void HideConfirmationPanelTnC();
  void GoToGame(int sceneIndex);
  void ShowDeclinePanel();

  // "The game will close in: 4.9 secs".
  static std::string CountdownText(float secondsLeft);

 private:
  void LoadData();
  void SaveData();
  void StepLoad();

  std::shared_ptr<AsyncOperation> load_;
};

}  // namespace groove
