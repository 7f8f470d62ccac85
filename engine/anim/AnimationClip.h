// An animation clip asset: curves over object properties and events that
// call operations by name. Loaded from JSON once per path and shared by
// every animator that plays it (format in docs/animation-formats.md).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/render/Sprite.h"

namespace groove {

class AssetLibrary;

class AnimationClip {
 public:
  enum class Property {
    PositionX,
    PositionY,
    PositionZ,
    Rotation,
    ScaleX,
    ScaleY,
    ColorR,
    ColorG,
    ColorB,
    ColorA,
    Sprite,
    Active,
  };

  struct Key {
    float time = 0;
    float value = 0;  // sprite curves: index into Curve::sprites; active: 0 or 1
  };

  struct Curve {
    std::string path;       // "" for the animator's own object, else "Child/Grandchild"
    std::string component;  // colour and sprite curves may name the component type; "" = first fit
    Property property = Property::PositionX;
    std::vector<Key> keys;  // sorted by time, at least one
    // Played in place of keys when the player asked for reduced motion: the
    // same move without its shake or bounce, a flash dimmer. Empty: keys.
    std::vector<Key> calmKeys;
    std::vector<groove::Sprite> sprites;

    bool IsStep() const { return property == Property::Sprite || property == Property::Active; }
    // Linear between keys, held before the first and after the last; step
    // curves take the last key at or before t. calm: the calm keys, if any.
    float Evaluate(float t, bool calm = false) const;
  };

  struct Event {
    float time = 0;
    std::string op;
    Json arg;  // null, an integer, a number or a string
  };

  std::string file;  // the path it was loaded from, for messages
  float length = 0;
  bool loop = false;
  std::vector<Curve> curves;
  std::vector<Event> events;  // sorted by time (stable for equal times)

  // Cached by path in the runtime's asset library (relative paths are under
  // its root); sprite names are checked against it. Throws LoadError naming
  // the file and what is wrong.
  static std::shared_ptr<const AnimationClip> Load(AssetLibrary& assets, const std::string& path);
  static std::shared_ptr<const AnimationClip> FromJson(const Json& doc, const std::string& file,
                                                       AssetLibrary& assets);

  static const char* PropertyName(Property p);
};

}  // namespace groove
