// Where one runtime's asset files are and what they hold: sprite sizes (and
// an id for each sprite name), animation clips and controllers, each kept in
// a cache that a new root empties. Every runtime owns its own library, so two
// runtimes on different roots never see each other's files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/AssetCache.h"
#include "engine/core/Json.h"
#include "engine/core/SpriteInfo.h"

namespace groove {

class AnimationClip;
class AnimatorController;
struct Sprite;

class AssetLibrary {
 public:
  static constexpr float kPixelsPerUnit = 100.f;

  AssetLibrary();  // the build's asset folder
  AssetLibrary(const AssetLibrary&) = delete;
  AssetLibrary& operator=(const AssetLibrary&) = delete;

  void SetRoot(std::string root);                      // empties every cache
  uint32_t generation() const { return generation_; }  // moves on at every SetRoot
  const std::string& Root() const { return root_; }
  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }
  std::string Resolve(const std::string& path) const;  // relative paths go under the root
  // Scenes, prefabs, clips and art are read whole; a file past this (the
  // largest scene is a third of a megabyte) or one that is not a regular
  // file, say a device a recording names, is refused unread.
  static constexpr size_t kMaxFileBytes = 16u << 20;
  // Reads a whole JSON file (comments allowed); throws LoadError naming it.
  Json ReadJsonFile(const std::string& path) const;

  // Sprite names are interned: the id of a name stays the same for the
  // library's life (a new root only reads the sizes again); 0 is no sprite.
  uint32_t SpriteId(const std::string& spriteName);
  const SpriteInfo& Info(uint32_t spriteId);  // valid until the next SetRoot
  const SpriteInfo& Info(const std::string& spriteName) { return Info(SpriteId(spriteName)); }
  const SpriteInfo& Info(const Sprite& sprite);  // by its id, interned on first use
  bool SpriteExists(const std::string& spriteName) { return Info(spriteName).found; }
  static bool ClipExists(const std::string& clipName);  // audio clips are synthesized

  AssetCache<AnimationClip> clips;
  AssetCache<AnimatorController> controllers;

 private:
  std::string root_;
  uint32_t generation_ = 0;
  AssetCache<SpriteInfo> sprites_;
  std::unordered_map<std::string, uint32_t> spriteIds_;
  std::vector<std::string> spriteNames_;                 // by id - 1
  std::vector<std::shared_ptr<const SpriteInfo>> byId_;  // by id - 1; null: not read yet
};

}  // namespace groove
