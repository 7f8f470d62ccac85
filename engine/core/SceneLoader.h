// Builds a scene from its JSON file (format in docs/data-formats.md).
// Objects and components are created first, then every field is set with
// references resolved, then each component validates itself; any error
// throws LoadError naming the file, the object and the field, and nothing
// of the half-built scene has run.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Json.h"

namespace groove {

class GameObject;
class Runtime;
class Scene;

class SceneLoader {
 public:
  // path is relative to the runtime's asset root (or absolute).
  static std::unique_ptr<Scene> Load(Runtime& runtime, const std::string& path);
  static std::unique_ptr<Scene> LoadFromJson(Runtime& runtime, const Json& doc,
                                             const std::string& fileLabel);
};

}  // namespace groove
