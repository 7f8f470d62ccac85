// What the two icon pickups share: a picture drawn from a list of icons
// when the pickup appears, a rise at its speed that turns into a sink while
// the player swipes down (so a downward swipe can chase it), and removal
// once it leaves the view. Each pickup names its own list.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace groove {

class InputManager;
class Rigidbody2D;
class SpriteRenderer;

class IconPickup : public Component {
 public:
  int id = 0;
  Ref<Rigidbody2D> rb;
  float speed = 0;
  Ref<SpriteRenderer> mySpriteRenderer;
  Ref<InputManager> inputManager;

  void Start() override;
  void Update() override;
  void OnBecameInvisible() override;

 protected:
  // The fields in record order, with the icon list under its own name.
  template <class T>
  static void DescribePickup(Schema<T>& s, const char* iconsName, std::vector<Sprite> T::*icons) {
    s.Private("id", &IconPickup::id)
        .Field("rb", &IconPickup::rb)
        .Field("speed", &IconPickup::speed)
        .Field("mySpriteRenderer", &IconPickup::mySpriteRenderer)
        .Field(iconsName, icons)
        .Private("inputManager", &IconPickup::inputManager);
  }
  // A load error unless the list has an icon to draw.
  void ValidateIcons(const char* iconsName) const;
  virtual const std::vector<Sprite>& Icons() const = 0;
};

}  // namespace groove
