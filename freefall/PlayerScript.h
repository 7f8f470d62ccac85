// The heroine's trigger contacts (battles, deaths, the drill's smash, coins)
// and the operations her animations call at fixed moments of their clips.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace groove {

class Animator;
class BossBrain;
class Collider2D;
class DanceMovesManager;
class InputManager;
class MyGameManager;
class Text;

class PlayerScript final : public Component {
 public:
  static void Describe(Schema<PlayerScript>& s);

  Ref<MyGameManager> gameManager;
  Ref<InputManager> inputManager;
  Ref<DanceMovesManager> danceMovesManager;
  Ref<BossBrain> bossBrain;
  bool fastAnimation = false;
  Ref<Animator> playerAnimator;
  bool protectedByBreakDanceShield = false;
  std::vector<AudioClip> coinSFX;
  int fights = 0;
  Ref<Text> fightsCounter;

  void OnTriggerEnter2D(Collider2D& other) override;

  // Animation events.
  void StartGame();  // the heroine has jumped: the run begins
  void ImSlowAnimation();
  void ImfastAnimation();
  void ReturnToFallingPosition();
  void EnableYouWinPanel();
  void FinalPoseTrigger();

 private:
  void StartDanceBattle(GameObject& zone);
  void SmashOrDie(GameObject& obstacle);
  void CollectFallCoin(GameObject& coin);
  void HitByBoss();
  void ShowFights();
};

}  // namespace groove
