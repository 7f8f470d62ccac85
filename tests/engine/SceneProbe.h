// A test component for the scene files under tests/fixtures/loader: one field
// of each kind the loader reads, and a record of the hooks it received.
// Registered in LoaderTest.cpp.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace groove::test {

inline std::vector<std::string>& SceneProbeCalls() {
  static std::vector<std::string> calls;
  return calls;
}

class SceneProbe : public Component {
 public:
  static void Describe(Schema<SceneProbe>& s) {
    s.Field("label", &SceneProbe::label)
        .Field("count", &SceneProbe::count)
        .Field("speed", &SceneProbe::speed)
        .Field("flag", &SceneProbe::flag)
        .Field("target", &SceneProbe::target)
        .Field("peer", &SceneProbe::peer)
        .Field("enemyPrefab", &SceneProbe::enemyPrefab)
        .Field("labels", &SceneProbe::labels)
        .Private("internal", &SceneProbe::internal);
  }
  std::string label = "probe";
  int count = 0;
  float speed = 0;
  bool flag = false;
  Ref<GameObject> target;
  Ref<SceneProbe> peer;
  Ref<GameObject> enemyPrefab;
  std::vector<std::string> labels;
  int internal = 0;
  int updates = 0;

  void Awake() override { SceneProbeCalls().push_back(label + ".Awake"); }
  void Start() override { SceneProbeCalls().push_back(label + ".Start"); }
  void Update() override { ++updates; }
  void OnDestroy() override { SceneProbeCalls().push_back(label + ".OnDestroy"); }
};

}  // namespace groove::test
