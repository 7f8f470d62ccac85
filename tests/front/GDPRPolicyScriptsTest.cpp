// The consent scene as a player meets it: what the file on disk makes it
// show, what acceptance writes, the countdown after a decline and the
// loading bar on the way to the game.
#include "front/GDPRPolicyScripts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "front/GDPRPlayerDecision.h"
#include "run/SavedGame.h"
#include "support/TestWorld.h"

namespace groove {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class ConsentScene : public ::testing::Test {
 protected:
  // Writes the consent file (when given), then launches at build index 0.
  void Launch(const Bytes* file) {
    if (file) WriteFile(*file);
    world().runtime().scenes.LoadBuildList("");
    world().runtime().scenes.LoadNow(0);
    gdpr = world().scene().FindObjectOfType<GDPRPolicyScripts>();
    ASSERT_NE(gdpr, nullptr);
  }
  void WriteFile(const Bytes& bytes) {
    std::ofstream(Path(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  Bytes FileBytes() const {
    std::ifstream in(Path(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  std::string Path() const { return world().dataDir + "/" + GDPRPolicyScripts::kFileName; }
  bool Active(const char* name) const {
    GameObject* go = world().scene().FindIncludingInactive(name);
    EXPECT_NE(go, nullptr) << name;
    return go && go->activeSelf();
  }
  static Bytes Decision(bool privacy, bool terms) {
    GDPRPlayerDecision d;
    d.gdprPlayerDecision = privacy;
    d.TnCAccepted = terms;
    return d.ToBytes();
  }
  // The buttons' path through both texts, up to the game.
  void AcceptBoth() {
    gdpr->ShowConfirmationPanel();
    gdpr->ReviewTermsAndConditions();
    gdpr->ShowConfirmationPanelTnC();
    gdpr->GoToGame(1);
  }

  std::unique_ptr<test::TestWorld> world_ = std::make_unique<test::TestWorld>();
  test::TestWorld& world() const { return *world_; }
  GDPRPolicyScripts* gdpr = nullptr;
};

TEST_F(ConsentScene, AFirstStartShowsThePolicyAndAcceptanceWritesBothValuesTrue) {
  Launch(nullptr);
  EXPECT_FALSE(Active("PleaseWait"));
  EXPECT_TRUE(Active("PrivacyPolicyPanel"));
  EXPECT_FALSE(world().runtime().scenes.Loading());
  EXPECT_FALSE(fs::exists(Path()));

  world().Frame();
  AcceptBoth();
  EXPECT_FALSE(Active("TermsPanel"));
  EXPECT_FALSE(Active("ConfirmationPanelTnC"));
  EXPECT_TRUE(Active("NowLoadingPanel"));
  const Bytes written = FileBytes();
  ASSERT_EQ(written.size(), 163u);
  EXPECT_EQ(written, Decision(true, true));
  EXPECT_EQ(written[160], 0x01);
  EXPECT_EQ(written[161], 0x01);
  EXPECT_EQ(written[162], 0x0B);
}

TEST_F(ConsentScene, BothAcceptedSkipsThePanelsAndRewritesTheFileBeforeTheLoad) {
  const Bytes both = Decision(true, true);
  WriteFile(both);
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
  fs::last_write_time(Path(), old);
  Launch(nullptr);
  // Scene entry ran: the file is written again and the load requested, no frame yet.
  EXPECT_GT(fs::last_write_time(Path()), old);
  EXPECT_EQ(FileBytes(), both);
  EXPECT_TRUE(world().runtime().scenes.Loading());
  EXPECT_EQ(world().scene().buildIndex, 0);
  EXPECT_TRUE(Active("PleaseWait"));
  EXPECT_FALSE(Active("PrivacyPolicyPanel"));
  EXPECT_TRUE(Active("NowLoadingPanel"));
  for (int i = 0; i < 10 && world().scene().buildIndex != 1; ++i) world().Frame();
  EXPECT_EQ(world().scene().buildIndex, 1);
}

TEST_F(ConsentScene, AnythingButBothAcceptedAsksAgainAndAcceptanceWritesASoundFile) {
  Bytes truncated = Decision(true, true);
  truncated.resize(100);
  Bytes otherClass;  // a progress file where the consent belongs
  {
    SavedGame g;
    otherClass = g.ToBytes();
  }
  struct Case {
    const char* name;
    Bytes file;
    bool termsPanelsLeftOpen;  // the privacy flag read from the file skips closing them
  } cases[] = {
      {"privacy only", Decision(true, false), true}, {"terms only", Decision(false, true), false},
      {"neither", Decision(false, false), false},    {"truncated", truncated, false},
      {"garbage", Bytes(163, 0xA5), false},          {"empty", Bytes{}, false},
      {"another class", otherClass, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world_ = std::make_unique<test::TestWorld>();
    Launch(&c.file);
    EXPECT_FALSE(Active("PleaseWait"));
    EXPECT_TRUE(Active("PrivacyPolicyPanel"));
    EXPECT_FALSE(world().runtime().scenes.Loading());
    world().Frame();
    AcceptBoth();
    EXPECT_EQ(Active("TermsPanel"), c.termsPanelsLeftOpen);
    EXPECT_EQ(Active("ConfirmationPanelTnC"), c.termsPanelsLeftOpen);
    EXPECT_EQ(FileBytes(), Decision(true, true));
    EXPECT_TRUE(world().runtime().scenes.Loading());
  }
}

TEST_F(ConsentScene, TheConfirmationPanelClosesAtTheEndOfItsAnimation) {
  Launch(nullptr);
  world().Frame();
  gdpr->ShowConfirmationPanel();
  world().Frames(30);
  gdpr->HideConfirmationPanel();
  auto* animator = gdpr->confirmationPanelAnimator.get();
  ASSERT_NE(animator, nullptr);
  world().Frame();
  EXPECT_EQ(animator->CurrentStateName(), GDPRPolicyScripts::kCloseState);
  EXPECT_TRUE(Active("ConfirmationPanel"));  // still shrinking
  world().Frames(20);
  EXPECT_FALSE(Active("ConfirmationPanel"));
  EXPECT_TRUE(Active("PrivacyPolicyPanel"));
  // Shown again, it pops in anew rather than staying closed.
  gdpr->ShowConfirmationPanel();
  world().Frame();
  EXPECT_EQ(animator->CurrentStateName(), "GDPR Confirmation Panel Open");
  world().Frames(30);
  EXPECT_TRUE(Active("ConfirmationPanel"));
}

TEST_F(ConsentScene, ADeclineCountsDownWithOneDecimalAndQuitsAtZero) {
  Launch(nullptr);
  world().Frames(120);  // no countdown before the decline
  EXPECT_FLOAT_EQ(gdpr->timer, 5.f);
  Text* label = gdpr->timerText.get();
  ASSERT_NE(label, nullptr);
  gdpr->ShowDeclinePanel();
  world().Frame();
  EXPECT_EQ(label->text, "The game will close in: 5.0 secs");
  EXPECT_FALSE(world().runtime().platform().quitRequested);

  int frames = 1;
  std::string lastText;
  float timerBefore = gdpr->timer;
  while (!world().runtime().platform().quitRequested && frames < 400) {
    timerBefore = gdpr->timer;
    lastText = label->text;
    world().Frame();
    ++frames;
  }
  ASSERT_TRUE(world().runtime().platform().quitRequested);
  // The quit comes in the first frame that starts at or below 0, which does
  // not touch the text; every frame before it started above 0.
  EXPECT_LE(timerBefore, 0.f);
  EXPECT_EQ(label->text, lastText);
  EXPECT_EQ(label->text, "The game will close in: 0.0 secs");
  EXPECT_GE(frames, 300);
  EXPECT_LE(frames, 302);
}

TEST(ConsentCountdownText, OneDecimalAndNeverANegativeZero) {
  struct Case {
    float seconds;
    const char* text;
  } cases[] = {
      {5.f - 1.f / 60.f, "The game will close in: 5.0 secs"},
      {4.94f, "The game will close in: 4.9 secs"},
      {1.f, "The game will close in: 1.0 secs"},
      {0.04f, "The game will close in: 0.0 secs"},
      {-0.0166f, "The game will close in: 0.0 secs"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GDPRPolicyScripts::CountdownText(c.seconds), c.text) << c.seconds;
}

TEST_F(ConsentScene, TheLoadingBarFollowsTheLoadToTheGame) {
  Launch(nullptr);
  world().Frame();
  Slider* bar = gdpr->loadingBar.get();
  ASSERT_NE(bar, nullptr);
  bar->value = 0.5f;
  AcceptBoth();
  EXPECT_FLOAT_EQ(bar->value, 0.f);  // the task's first step, in the request's own frame
  std::vector<float> seen;
  while (world().scene().buildIndex == 0 && seen.size() < 20) {
    world().Frame();
    if (world().scene().buildIndex == 0) seen.push_back(bar->value);
  }
  EXPECT_EQ(world().scene().buildIndex, 1);
  ASSERT_GE(seen.size(), 2u);  // the bar moves over several frames
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
  for (float v : seen) EXPECT_LE(v, 1.f);
}

}  // namespace
}  // namespace groove
