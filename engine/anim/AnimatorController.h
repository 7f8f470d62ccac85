// An animator controller asset: named states playing clips, integer
// parameters with defaults, a default state and the transitions taken when
// a parameter equals a value. Loaded from JSON once per path and shared by
// every animator that uses it (format in docs/animation-formats.md).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Json.h"

namespace groove {

class AnimatorController {
 public:
  struct State {
    std::string name;
    std::string clipPath;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1;
    bool loop = false;  // the state's own flag, or the clip's when the state leaves it out
  };

  struct Parameter {
    std::string name;
    int defaultValue = 0;
  };

  static constexpr int kAnyState = -1;
  struct Transition {
    int from = kAnyState;  // a state index, or kAnyState
    int to = 0;
    int parameter = -1;  // -1: no parameter condition
    int equals = 0;
    bool atEnd = false;  // also needs the state's clip to have played to its end once
  };

  std::string file;
  std::vector<State> states;
  std::vector<Parameter> parameters;
  std::vector<Transition> transitions;  // checked in file order; the first that applies wins
  int defaultState = 0;
  size_t longestStateName = 0;
  size_t mostCurves = 0;

  int FindState(std::string_view name) const;      // -1 when unknown
  int FindParameter(std::string_view name) const;  // -1 when unknown

  // Cached by path in the runtime's asset library; throws LoadError naming
  // the file and what is wrong. Clip paths are under the asset root, or beside the controller when
  // they start with "./" or "../".
  static std::shared_ptr<const AnimatorController> Load(AssetLibrary& assets,
                                                        const std::string& path);
  static std::shared_ptr<const AnimatorController> FromJson(const Json& doc,
                                                            const std::string& file,
                                                            AssetLibrary& assets);
};

}  // namespace groove
