// Scene form of a story episode: {"numberOfAnimations": N,
// "animationNamesInOrder": [...], "storyTexts": [...]}.
#include "run/StoryReward.h"

#include "engine/core/CloneMap.h"
#include "engine/core/LoadContext.h"
#include "engine/core/LoadError.h"
#include "engine/core/ValueCodec.h"

namespace groove {

// Reads a story episode from scene JSON, checks it and writes it back under the same three keys.
// ReadJson fills a local copy and moves it to the output only after the final check, so a throw
// leaves the output untouched.
void StoryReward::ReadJson(const Json& j, StoryReward& out, LoadContext& ctx) {
  if (!j.is_object())
    throw LoadError("expected a story reward object, found " + detail::JsonTypeName(j));
  StoryReward r;
  for (const auto& [key, value] : j.items()) {
    try {
      if (key == "numberOfAnimations") {
        ValueCodec<int>::Read(value, r.numberOfAnimations, ctx);
      } else if (key == "animationNamesInOrder") {
        ValueCodec<std::vector<std::string>>::Read(value, r.animationNamesInOrder, ctx);
      } else if (key == "storyTexts") {
        ValueCodec<std::vector<std::string>>::Read(value, r.storyTexts, ctx);
      } else {
        throw LoadError("unknown key");
      }
    } catch (const LoadError& e) {
      // Puts the key in front of the message, so a designer can find the bad entry.
      throw LoadError("\"" + key + "\": " + e.what());
    }
  }
  // The number is a last index, not a count: 2 needs at least 3 names and 3 texts. An empty object
  // fails too, as 0 still needs one of each. The sign is tested first because a negative number
  // would become huge in the cast.
  if (r.numberOfAnimations < 0 ||
      static_cast<size_t>(r.numberOfAnimations) >= r.animationNamesInOrder.size() ||
      static_cast<size_t>(r.numberOfAnimations) >= r.storyTexts.size())
    throw LoadError("numberOfAnimations " + std::to_string(r.numberOfAnimations) +
                    " needs that many + 1 animation names and texts");
  out = std::move(r);
}

Json StoryReward::ToJson() const {
  return Json{{"numberOfAnimations", numberOfAnimations},
              {"animationNamesInOrder", animationNamesInOrder},
              {"storyTexts", storyTexts}};
}

}  // namespace groove
