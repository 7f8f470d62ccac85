// One story episode (or tip): the chain of picture animations and their
// captions, filled in by the designers on the game manager.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace groove {

class LoadContext;
class CloneMap;

struct StoryReward {
  static constexpr const char* kTypeName = "story reward";
  static constexpr bool kHasRefs = false;

  int numberOfAnimations = 0;  // index of the last screen of the chain
  std::vector<std::string> animationNamesInOrder;
  std::vector<std::string> storyTexts;

  static void ReadJson(const Json& j, StoryReward& out, LoadContext& ctx);
  Json ToJson() const;
  void Remap(const CloneMap&) {}
};

}  // namespace groove
