// The phone's back key outside a run.
#include "run/MyGameManager.h"

#include "economy/StoresUIManagement.h"
#include "engine/platform/Input.h"
#include "run/MyGameManagerParts.h"

namespace groove {

using namespace manager_parts;

void MyGameManager::ManagePhoneBackKey() {
  if (!input().backKeyDown()) return;
  switch (backPhoneKeyState) {
    case BackPhoneKeyState::CanExitGame:
      if (reWatchStory) break;  // a story being re-watched keeps the key
      SetActive(exitPanel, true);
      backPhoneKeyState = BackPhoneKeyState::NotApplicable;
      break;
    case BackPhoneKeyState::CloseDanceMoveSelectionPanel:
      CloseDanceMoveSelection();
      break;
    case BackPhoneKeyState::CloseStores:
      if (storesUIManagement) storesUIManagement->CloseMainStore();
      break;
    case BackPhoneKeyState::CloseRemember:
      CloseReWatchPanel();
      break;
    case BackPhoneKeyState::NotApplicable:
      break;
  }
}

}  // namespace groove
