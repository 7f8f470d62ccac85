// The build list and scene changes: progress from 0 to 0.9 over frames,
// replacement at the end of a frame, one load at a time, bad indices, and
// handles into the old scene reading null while services carry on.
#include <gtest/gtest.h>

#include "engine/SceneProbe.h"
#include "engine/core/AssetLibrary.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/LoadError.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Schema.h"

namespace groove {
namespace {

using test::SceneProbe;
using test::SceneProbeCalls;

// Reads the load's progress where the game does: in Update.
class ProgressWatcher : public Component {
 public:
  static void Describe(Schema<ProgressWatcher>&) {}
  std::shared_ptr<AsyncOperation> op;
  std::vector<float>* seen = nullptr;  // outlives the scene the watcher dies with
  void Update() override {
    if (op && seen) seen->push_back(op->progress);
  }
};
GROOVE_COMPONENT(ProgressWatcher)

const std::string kFixtures = std::string(GROOVE_TEST_DIR) + "/fixtures/loader";

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime.assets().SetRoot(kFixtures);
    SceneProbeCalls().clear();
    runtime.scenes.LoadBuildList(kFixtures);
  }
  void Frame() { runtime.Frame(1.0 / 60.0); }
  Runtime runtime;
};

TEST_F(SceneManagerTest, TheBuildListMapsIndicesToScenes) {
  EXPECT_EQ(runtime.scenes.BuildList(),
            (std::vector<std::string>{"good.json", "other.json", "badref.json"}));
  runtime.scenes.LoadNow(1);
  EXPECT_EQ(runtime.scene()->name(), "Other");
  EXPECT_EQ(runtime.scene()->buildIndex, 1);
  EXPECT_EQ(runtime.scenes.ActiveSceneIndex(), 1);
  try {
    runtime.scenes.LoadNow(7);
    ADD_FAILURE();
  } catch (const LoadError& e) {
    EXPECT_STREQ(e.what(), "no scene with build index 7");
  }
  EXPECT_THROW(runtime.scenes.LoadNow(-1), LoadError);
  EXPECT_EQ(runtime.scene()->name(), "Other") << "a bad index leaves the scene alone";
}

TEST_F(SceneManagerTest, AnAsyncLoadReportsProgressThenReplacesAtTheEndOfAFrame) {
  runtime.scenes.LoadNow(0);
  Frame();
  GameObject* oldGm = runtime.scene()->Find("GameManager");
  auto* oldProbe = oldGm->GetComponent<SceneProbe>();
  Ref<GameObject> oldRef = oldGm;
  Ref<SceneProbe> oldProbeRef = oldProbe;
  runtime.random.Queue(0.25);
  runtime.log.Write("before");

  auto op = runtime.scenes.LoadSceneAsync(1);
  EXPECT_FLOAT_EQ(op->progress, 0.f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(runtime.scenes.LoadSceneAsync(1), op) << "a second request gets the running load";

  auto* watcher = oldGm->AddComponent<ProgressWatcher>();
  watcher->op = op;
  std::vector<float> seen;
  watcher->seen = &seen;
  int frames = 0;
  while (!op->isDone && frames < 10) {
    SceneProbeCalls().clear();
    Frame();
    ++frames;
    if (!op->isDone) {
      EXPECT_TRUE(oldRef) << "the old scene lives while the new one loads";
    }
  }
  ASSERT_TRUE(op->isDone);
  ASSERT_GE(frames, 2) << "the load takes more than one frame";
  // Started in the load's first frame, the watcher sees every step of it.
  ASSERT_EQ(seen.size(), static_cast<size_t>(frames));
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
  for (float v : seen) EXPECT_LE(v, 0.9f);
  EXPECT_FLOAT_EQ(seen.back(), 0.9f) << "the game sees 0.9 in the frame the scene is replaced";
  EXPECT_FLOAT_EQ(op->progress, 1.f);

  // The replacement frame: the old scene still ran its Update, then went;
  // the new one woke at the end of that frame and starts in the next.
  EXPECT_EQ(SceneProbeCalls().back(), "new.Awake");
  EXPECT_NE(std::find(SceneProbeCalls().begin(), SceneProbeCalls().end(), "gm.OnDestroy"),
            SceneProbeCalls().end());
  EXPECT_EQ(runtime.scene()->name(), "Other");
  EXPECT_EQ(runtime.scenes.ActiveSceneIndex(), 1);
  EXPECT_FALSE(oldRef) << "handles into the old scene read null";
  EXPECT_FALSE(oldProbeRef);
  SceneProbeCalls().clear();
  Frame();
  EXPECT_EQ(SceneProbeCalls(), (std::vector<std::string>{"new.Start"}));

  // Services outlived the scene.
  EXPECT_EQ(runtime.random.Queued(), 1u);
  EXPECT_TRUE(runtime.log.Contains("before"));
  EXPECT_FALSE(runtime.scenes.Loading());
}

TEST_F(SceneManagerTest, BadIndicesAndBrokenScenesFailWithoutTouchingTheCurrentScene) {
  runtime.scenes.LoadNow(1);
  auto bad = runtime.scenes.LoadSceneAsync(9);
  EXPECT_TRUE(bad->failed);
  EXPECT_EQ(bad->error, "no scene with build index 9");
  EXPECT_TRUE(runtime.log.Contains("no scene with build index 9")) << "said, not swallowed";
  Frame();
  EXPECT_FALSE(runtime.scenes.Loading()) << "a failed load makes way for the next one";
  EXPECT_FALSE(bad->isDone);

  auto broken = runtime.scenes.LoadSceneAsync(2);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_TRUE(broken->failed);
  EXPECT_NE(broken->error.find("reference to nothing"), std::string::npos) << broken->error;
  EXPECT_TRUE(runtime.log.Contains("Scene load failed"));
  EXPECT_EQ(runtime.scene()->name(), "Other");
  EXPECT_TRUE(SceneProbeCalls().empty() ||
              std::find(SceneProbeCalls().begin(), SceneProbeCalls().end(), "first.Awake") ==
                  SceneProbeCalls().end())
      << "nothing of the broken scene ran";

  auto good = runtime.scenes.LoadSceneAsync(0);
  for (int i = 0; i < 5 && !good->isDone; ++i) Frame();
  EXPECT_TRUE(good->isDone);
  EXPECT_EQ(runtime.scene()->name(), "Good");
}

}  // namespace
}  // namespace groove
