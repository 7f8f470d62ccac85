// Opens and closes the announcements panel. The game manager shows the panel
// by itself at the first start; the first closing remembers that it was seen.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

namespace groove {

class AudioSource;
class MyGameManager;
class PlayerDataManager;

class AnnouncementsManager final : public Component {
 public:
  static void Describe(Schema<AnnouncementsManager>& s);

  Ref<GameObject> annoucementsPanel;
  Ref<PlayerDataManager> playerDataManager;
  Ref<MyGameManager> gameManager;
  Ref<AudioSource> sfx1;
  std::vector<AudioClip> sfxClips;  // index 1: the button click

  void OpenAnnouncements();
  void CloseAnnouncements();

 private:
  void ClickSound();
};

}  // namespace groove
