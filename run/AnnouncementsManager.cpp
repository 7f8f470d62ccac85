// The announcements panel's two buttons.
#include "run/AnnouncementsManager.h"

#include "engine/audio/AudioSource.h"
#include "run/MyGameManager.h"
#include "run/PlayerDataManager.h"

namespace groove {

// Two operations switch the panel, each after a click sound, and closing also records in the game
// manager that the announcements were seen. That flag is set before the save is requested and
// makes later closings skip it.
void AnnouncementsManager::Describe(Schema<AnnouncementsManager>& s) {
  using A = AnnouncementsManager;
  s.Field("annoucementsPanel", &A::annoucementsPanel)
      .Field("playerDataManager", &A::playerDataManager)
      .Field("gameManager", &A::gameManager)
      .Field("sfx1", &A::sfx1)
      .Field("sfxClips", &A::sfxClips)
      .Op("OpenAnnouncements", &A::OpenAnnouncements)
      .Op("CloseAnnouncements", &A::CloseAnnouncements);
}

void AnnouncementsManager::ClickSound() {
  // Index 1 is read below, so at least two clips are needed; with fewer the click is left out.
  if (sfx1 && sfxClips.size() > 1) {
    sfx1->clip = sfxClips[1];
    sfx1->Play();
  }
}

void AnnouncementsManager::OpenAnnouncements() {
  ClickSound();
  if (annoucementsPanel) annoucementsPanel->SetActive(true);
}

void AnnouncementsManager::CloseAnnouncements() {
  ClickSound();
  if (annoucementsPanel) annoucementsPanel->SetActive(false);
  // Only the first closing is worth a save: it keeps the panel from coming back.
  if (gameManager && !gameManager->announcement) {
    // Set even without a data manager; only the save is skipped then.
    gameManager->announcement = true;
    if (playerDataManager) playerDataManager->SaveData();
  }
}

GROOVE_COMPONENT(AnnouncementsManager)

}  // namespace groove
