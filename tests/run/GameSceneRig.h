// The real game scene in a test world, woken and past its first frame, with
// the menus' objects and managers at hand and taps on UI objects by name.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dance/DanceMovesManager.h"
#include "economy/ClassPurchaseManager.h"
#include "economy/MediationAdsManager.h"
#include "economy/PurchaseManager.h"
#include "economy/StoresUIManagement.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/platform/LocalAdSdk.h"
#include "engine/platform/TouchShield.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "freefall/CollectCoin.h"
#include "run/MyGameManager.h"
#include "run/PlayerDataManager.h"
#include "run/SavedGame.h"
#include "support/TestWorld.h"

namespace groove::test {

class GameSceneRig {
 public:
  using BackKey = MyGameManager::BackPhoneKeyState;

  GameSceneRig() : world("scenes/game.json") {
    world.Frame();
    Scene& s = world.scene();
    gm = s.FindObjectOfType<MyGameManager>();
    store = s.FindObjectOfType<StoresUIManagement>();
    purchase = s.FindObjectOfType<PurchaseManager>();
    ads = s.FindObjectOfType<MediationAdsManager>();
    coins = gm->coinsAmountScript.get();
    danceMoves = gm->danceMovesManager.get();
  }

  GameObject& Object(const std::string& name) {
    GameObject* o = world.scene().FindIncludingInactive(name);
    EXPECT_NE(o, nullptr) << "no object " << name;
    return *o;
  }
  bool Shown(const std::string& name) { return Object(name).activeInHierarchy(); }
  template <class T>
  T& Get(const std::string& name) {
    T* c = Object(name).GetComponent<T>();
    EXPECT_NE(c, nullptr) << name << " has no such component";
    return *c;
  }
  // A press and release on the centre of a UI object, as a finger does.
  void Tap(const std::string& name) {
    Vec2 min, max;
    ASSERT_TRUE(UISystem::ScreenRect(Object(name), min, max)) << name;
    const Vec2 c = (min + max) * 0.5f;
    world.TouchFrame(TouchPhase::Began, c.x, c.y);
    world.TouchFrame(TouchPhase::Ended, c.x, c.y);
  }
  void TapAt(Vec2 at) {
    world.TouchFrame(TouchPhase::Began, at.x, at.y);
    world.TouchFrame(TouchPhase::Ended, at.x, at.y);
  }
  // Closes the ad by its button, then lets the moment after an ad pass, in
  // which touches are dropped (TouchShield).
  void TapAdClose() {
    Vec2 min, max;
    LocalAdSdk::CloseButtonRect(1080, 1920, min, max);
    TapAt((min + max) * 0.5f);
    world.Frames(static_cast<int>(TouchShield::kQuietAfterCover * 60) + 2);
  }
  LocalAdSdk& LocalAds() { return dynamic_cast<LocalAdSdk&>(world.runtime().ads()); }
  int StoreState() { return store->mainStoreAnimator->GetInteger("State"); }
  int PageState() { return store->storeContainerAnimator->GetInteger("State"); }
  SavedGame Saved() {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(world.runtime().files.Read(PlayerDataManager::kFileName, bytes));
    auto g = SavedGame::FromBytes(bytes);
    return g.IsOk() ? g.Value() : SavedGame{};
  }
  // Into a running fall with the basic move, as the selection panel does it.
  void StartRun() {
    gm->DanceMoveSelection();
    Tap("DanceMoveBasic");
    for (int i = 0; i < 240 && !gm->gameStarted; ++i) world.Frame();
    ASSERT_TRUE(gm->gameStarted);
  }

  TestWorld world;
  MyGameManager* gm = nullptr;
  StoresUIManagement* store = nullptr;
  PurchaseManager* purchase = nullptr;
  MediationAdsManager* ads = nullptr;
  CollectCoin* coins = nullptr;
  DanceMovesManager* danceMoves = nullptr;
};

}  // namespace groove::test
