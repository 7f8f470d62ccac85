// One thing a host draws: a sprite, a rectangle, a text or a camera picture.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"

namespace groove {

class CameraTexture;

struct DrawItem {
  enum class Kind { Sprite, Rect, Text, CameraPicture };
  Kind kind = Kind::Sprite;
  const std::string* sprite = nullptr;  // Sprite: the sprite's name (lives in its component)
  const std::string* text = nullptr;    // Text: plain text, rich-text tags already applied
  CameraTexture* camera = nullptr;      // CameraPicture: the live picture (lives in the game)
  // Sprite, Rect, CameraPicture: the rectangle before rotation; the pivot is
  // the point it rotates about, as a fraction of the size from the bottom-left.
  Vec2 position;  // bottom-left corner
  Vec2 size;
  Vec2 pivot{0.5f, 0.5f};
  float rotation = 0;  // degrees, counter-clockwise
  bool flipX = false, flipY = false;
  Color color;
  // Text layout.
  float fontSize = 0;  // pixels
  int alignH = 0;      // -1 left, 0 centre, 1 right
  int alignV = 0;      // -1 bottom, 0 middle, 1 top
  bool bold = false;
};

}  // namespace groove
