// What a field's value needs from the loader while it is read.
#pragma once

#include <string>

#include "engine/core/Json.h"

namespace groove {

class AssetLibrary;
class GameObject;

// What a field's value needs from the loader: references by object id and
// templates by prefab path.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  virtual GameObject* ResolveObject(const std::string& id) = 0;
  virtual GameObject* LoadPrefab(const std::string& path) = 0;
  // A template reference asks for copies of it made at load (see
  // Scene::KeepCopiesReady); they are made once the whole scene is read.
  virtual void KeepCopiesReady(GameObject& /*original*/, const Json& /*copies*/) {}
  // Where sprite names are checked and interned; null when the values read
  // hold no sprites (then a sprite is taken by its name alone).
  virtual AssetLibrary* Assets() { return nullptr; }
};

}  // namespace groove
