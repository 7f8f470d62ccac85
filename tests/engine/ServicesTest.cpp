// Services that outlive scenes: files in the data folder, random draws, the
// log, the built-in ad SDK, vibration and quit, and the camera interface
// with its synthetic cameras.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/LoadError.h"
#include "engine/core/Runtime.h"
#include "engine/platform/LocalAdSdk.h"
#include "engine/platform/SyntheticCameras.h"
#include "engine/platform/SyntheticPicture.h"
#include "engine/platform/TouchShield.h"
#include "support/TestWorld.h"

namespace groove {
namespace {

namespace fs = std::filesystem;

// Directory iteration has no fixed order, so the names are sorted before tests compare them with a
// literal list. Entries that start with a dot are listed too, so a leftover ".Data.gs.tmp" would
// show up here.
std::vector<std::string> FolderListing(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Copies the characters without a terminating zero, so "first" gives 5 bytes and an empty string
// gives an empty vector.
std::vector<uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

TEST(FilesTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
  test::TestWorld world;
  Files& files = world.runtime().files;
  int hooks = 0;
  // The hook runs once per successful write. The two writes below must give 2, and the Exists and
  // Read calls between them must add nothing.
  files.SetAfterWrite([&] { ++hooks; });
  EXPECT_FALSE(files.Exists("Data.gs"));
  std::string error;
  ASSERT_TRUE(files.WriteAtomic("Data.gs", Bytes("first"), &error)) << error;
  // The second content has 14 bytes against 5 in the first. Comparing the whole content below
  // therefore catches both a write that appends and one that keeps the old length.
  ASSERT_TRUE(files.WriteAtomic("Data.gs", Bytes("second, longer"), &error)) << error;
  EXPECT_TRUE(files.Exists("Data.gs"));
  std::vector<uint8_t> back;
  ASSERT_TRUE(files.Read("Data.gs", back, &error)) << error;
  EXPECT_EQ(back, Bytes("second, longer"));
  // The listing covers the whole folder, so a temporary left under whatever name would fail this
  // check.
  EXPECT_EQ(FolderListing(world.dataDir), (std::vector<std::string>{"Data.gs"}));
  EXPECT_EQ(hooks, 2) << "the host hears of every write";

  // An empty file is legal and differs from a missing one: Read succeeds with no bytes for the
  // first and returns false for the second. Since back still holds 14 bytes from the earlier read,
  // this also shows that Read replaces its output instead of adding to it.
  ASSERT_TRUE(files.WriteAtomic("empty", {}, &error));
  ASSERT_TRUE(files.Read("empty", back, &error));
  EXPECT_TRUE(back.empty());
  EXPECT_FALSE(files.Read("missing", back, &error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

TEST(FilesTest, ReadingStopsAtTheLimitEvenForAFileThatReportsNoSize) {
  test::TestWorld world;
  Files& files = world.runtime().files;
  ASSERT_TRUE(files.WriteAtomic("sixteen", Bytes("0123456789abcdef")));
  // The kernel's status files say they are empty and hold far more.
  fs::create_symlink("/proc/self/status", world.dataDir + "/status");
  std::vector<uint8_t> back;
  std::string error;
  // The limit is inclusive: 16 bytes pass with a limit of 16 and fail with a limit of 15.
  EXPECT_TRUE(files.Read("sixteen", back, &error, 16)) << error;
  EXPECT_EQ(back, Bytes("0123456789abcdef"));
  EXPECT_FALSE(files.Read("sixteen", back, &error, 15));
  EXPECT_EQ(error, "sixteen has 16 bytes, more than the 15 bytes it may have");
  // back held the 16 bytes of the successful read, so a refused read has to empty the output. A
  // caller can't mistake old or partial bytes for the file's content.
  EXPECT_TRUE(back.empty());
  EXPECT_FALSE(files.Read("status", back, &error, 16));
  // This message gives no file size, unlike the one above. The reported size is zero, so the
  // excess only comes to light while reading, which is why checking the size up front is not
  // enough.
  EXPECT_EQ(error, "status has more than the 16 bytes it may have");
  EXPECT_TRUE(back.empty());
  // Both entries start with "s" and are expected in this order. The symbolic link is listed like
  // an ordinary file.
  EXPECT_EQ(files.List("s"), (std::vector<std::string>{"sixteen", "status"}));
}

TEST(FilesTest, AFailedWriteKeepsTheOldFile) {
  test::TestWorld world;
  Files& files = world.runtime().files;
  ASSERT_TRUE(files.WriteAtomic("Data.gs", Bytes("old")));
  // The write runs out of room half way (a file-size limit stands for a
  // full disk): the old file stays whole and no temporary is left.
  struct rlimit was {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
  ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = was;
  small.rlim_cur = 2;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const bool wrote = files.WriteAtomic("Data.gs", Bytes("new and longer"), &error);
  ::setrlimit(RLIMIT_FSIZE, &was);
  ::signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(wrote);
  EXPECT_NE(error.find("write"), std::string::npos) << error;
  std::vector<uint8_t> back;
  ASSERT_TRUE(files.Read("Data.gs", back));
  EXPECT_EQ(back, Bytes("old"));
  EXPECT_EQ(FolderListing(world.dataDir), (std::vector<std::string>{"Data.gs"}));

  // A folder where the file should be: the write fails, the folder stays.
  fs::create_directory(world.dataDir + "/Folder");
  EXPECT_FALSE(files.WriteAtomic("Folder", Bytes("x"), &error));
  EXPECT_TRUE(fs::is_directory(world.dataDir + "/Folder"));
  EXPECT_FALSE(files.Exists("Folder")) << "a folder is not a file";
  EXPECT_EQ(FolderListing(world.dataDir), (std::vector<std::string>{"Data.gs", "Folder"}))
      << "the temporary went away";
}

TEST(FilesTest, OnlyRegularFilesAreReadAndNoneOfThemWaits) {
  test::TestWorld world;
  Files& files = world.runtime().files;
  const std::string dir = world.dataDir;
  fs::create_symlink("/dev/zero", dir + "/zero");
  fs::create_symlink("/dev/urandom", dir + "/random");
  fs::create_directory(dir + "/folder");
  ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0644), 0);  // nobody writes: open would wait
  for (const char* name : {"zero", "random", "folder", "pipe"}) {
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_FALSE(files.Read(name, out, &error)) << name;
    EXPECT_EQ(error, std::string(name) + " is not a regular file");
    std::string text;
    EXPECT_FALSE(Files::ReadPath(dir + "/" + name, name, text, &error, 1 << 20)) << name;
    EXPECT_TRUE(text.empty());
  }
}

TEST(FilesTest, TwoProcessesSavingAtOnceNeverSpoilTheFileForAThird) {
  // Two writers save the same file as fast as they can while a third reads
  // it: no save fails, and every read finds one writer's whole file.
  test::TestWorld world;
  const std::string dir = world.dataDir;
  constexpr int kSaves = 300, kReads = 600;
  const auto child = [&](char fill) -> pid_t {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    Files files;
    files.SetRoot(dir);
    int bad = 0;
    if (fill == 0) {
      for (int i = 0; i < kReads; ++i) {
        std::vector<uint8_t> back;
        if (!files.Read("Data.gs", back)) continue;  // before the first save
        bad += back.size() != 354 || std::count(back.begin(), back.end(), back[0]) != 354;
      }
    } else {
      for (int i = 0; i < kSaves; ++i)
        bad += !files.WriteAtomic("Data.gs", std::vector<uint8_t>(354, fill));
    }
    ::_exit(std::min(bad, 100));
  };
  const pid_t pids[] = {child('a'), child('b'), child(0)};
  for (pid_t pid : pids) {
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed saves or spoilt reads in process " << pid;
  }
  EXPECT_EQ(FolderListing(dir), (std::vector<std::string>{"Data.gs"})) << "no temporary is left";
}

TEST(FilesTest, TheFolderLockKeepsASecondGameFromWriting) {
  test::TestWorld world;
  const std::string dir = world.dataDir;
  Files first, second;
  first.SetRoot(dir);
  second.SetRoot(dir);
  // A killed write of an earlier game left its temporary: the lock clears it.
  { std::ofstream(dir + "/.Data.gs.tmp-a1B2c3") << "half"; }
  std::string error;
  ASSERT_TRUE(first.Lock(&error)) << error;
  EXPECT_FALSE(fs::exists(dir + "/.Data.gs.tmp-a1B2c3"));
  ASSERT_TRUE(first.WriteAtomic("Data.gs", Bytes("5000 coins")));

  EXPECT_FALSE(second.Lock(&error));
  EXPECT_EQ(error, "the game is already running with the data folder " + dir +
                       ": nothing is saved here until it ends");
  std::vector<uint8_t> back;
  EXPECT_TRUE(second.Read("Data.gs", back)) << "the second game still reads";
  std::string why;
  EXPECT_FALSE(second.WriteAtomic("Data.gs", Bytes("291 coins"), &why));
  EXPECT_EQ(why, error);
  EXPECT_FALSE(second.Rename("Data.gs", "Data.gs.unreadable-x"));
  EXPECT_FALSE(second.Remove("Data.gs"));
  ASSERT_TRUE(first.Read("Data.gs", back));
  EXPECT_EQ(back, Bytes("5000 coins"));
}

TEST(FilesTest, NamesThatCouldLeaveTheFolderAreRefused) {
  test::TestWorld world;
  Files& files = world.runtime().files;
  // The folder really exists, so "sub/Data.gs" would be a writable path. Its refusal must come
  // from the check of the name, not from a missing folder.
  fs::create_directory(world.dataDir + "/sub");
  // The list covers the empty name, the two dot names, relative and absolute paths, a backslash
  // separator and an embedded zero byte. The last one needs the explicit length 3: built from the
  // bare literal, the string would stop at the zero and become "a", a perfectly plain name.
  const std::string bad[] = {"",
                             ".",
                             "..",
                             "../Data.gs",
                             "sub/Data.gs",
                             "/tmp/Data.gs",
                             "..\\Data.gs",
                             std::string("a\0b", 3)};
  for (const std::string& name : bad) {
    std::string error;
    EXPECT_FALSE(Files::IsPlainName(name)) << name;
    EXPECT_FALSE(files.WriteAtomic(name, Bytes("x"), &error)) << name;
    // The error text is checked so that the refusal is known to come from the name rule and not
    // from some later failure in the file system.
    EXPECT_NE(error.find("not a plain file name"), std::string::npos) << name;
    std::vector<uint8_t> out;
    EXPECT_FALSE(files.Read(name, out)) << name;
    EXPECT_FALSE(files.Exists(name)) << name;
    EXPECT_FALSE(files.Remove(name)) << name;
    EXPECT_FALSE(files.Rename("x", name)) << name;
  }
  EXPECT_TRUE(fs::is_empty(world.dataDir + "/sub"));
  EXPECT_TRUE(Files::IsPlainName("gdprPlayerDesicion.gs"));
  EXPECT_TRUE(Files::IsPlainName("..hidden")) << "dots inside a name are fine";
}

TEST(FilesTest, RenameAndRemove) {
  test::TestWorld world;
  Files& files = world.runtime().files;
  ASSERT_TRUE(files.WriteAtomic("a", Bytes("1")));
  ASSERT_TRUE(files.WriteAtomic("b", Bytes("2")));
  // The target already exists, and renaming onto it replaces its content: "b" held "2" and must
  // now read "1".
  EXPECT_TRUE(files.Rename("a", "b"));
  std::vector<uint8_t> back;
  ASSERT_TRUE(files.Read("b", back));
  EXPECT_EQ(back, Bytes("1"));
  EXPECT_FALSE(files.Exists("a"));
  EXPECT_TRUE(files.Remove("b"));
  // Remove reports whether there was something to remove, so the second call on the same name
  // returns false.
  EXPECT_FALSE(files.Remove("b"));
}

TEST(RandomServiceTest, IntegerDrawsIncludeTheLowerBoundOnlyFloatDrawsBoth) {
  // The fixed seed makes the draws below the same on every run.
  Random r(123);
  bool sawLow = false, sawTop = false;
  for (int i = 0; i < 2000; ++i) {
    // Integer arguments pick the overload that leaves out the upper bound, so the possible values
    // are -2, -1, 0, 1 and 2. The two flags check that both ends of that set really occur.
    int v = r.Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    sawLow = sawLow || v == -2;
    sawTop = sawTop || v == 2;
    // Float arguments pick the overload that may return its upper bound, hence the check with LE
    // here where the integer draw uses LT.
    float f = r.Range(1.5f, 2.5f);
    ASSERT_GE(f, 1.5f);
    ASSERT_LE(f, 2.5f);
    float u = r.value();
    ASSERT_GE(u, 0.f);
    ASSERT_LE(u, 1.f);
  }
  EXPECT_TRUE(sawLow && sawTop);
  EXPECT_EQ(r.Range(4, 4), 4) << "an empty range gives its lower bound";
  // A queued number stands in for the next draw as a fraction of the range: 0 gives 1.5 and 1
  // gives 2.5.
  r.Queue(0.0);
  EXPECT_FLOAT_EQ(r.Range(1.5f, 2.5f), 1.5f);
  r.Queue(1.0);
  EXPECT_FLOAT_EQ(r.Range(1.5f, 2.5f), 2.5f);
  r.Queue(7.0);  // out of range: clamped, never past the bound
  // The queued 7 counts as the top of the fraction range. For integers that still has to stay
  // below the excluded bound, so the result is 9 and not 10.
  EXPECT_EQ(r.Range(0, 10), 9);
  // Each of the three draws used up one queued number, so none is left to influence later ones.
  EXPECT_EQ(r.Queued(), 0u);
  r.Queue(0.5);
  r.Seed(5);
  EXPECT_EQ(r.Queued(), 0u) << "seeding starts over";
  Random a(9), b(10);
  int same = 0;
  // Each comparison adds 0 or 1. With a million possible values, equal draws at the same position
  // are very rare, so up to two are tolerated and three or more point to related streams.
  for (int i = 0; i < 50; ++i) same += a.Range(0, 1000000) == b.Range(0, 1000000);
  EXPECT_LT(same, 3) << "nearby seeds give unrelated streams";
}

TEST(LogServiceTest, LinesAreCapturedEchoedAndBounded) {
  Log log;
  std::vector<std::string> echoed;
  log.SetSink([&](std::string_view line) { echoed.emplace_back(line); });
  log.Write("No camera");
  EXPECT_TRUE(log.Contains("No camera"));
  EXPECT_TRUE(log.Contains("camera"));
  EXPECT_FALSE(log.Contains("Unable"));
  EXPECT_EQ(echoed, (std::vector<std::string>{"No camera"}));
  for (size_t i = 0; i < Log::kKeep + 10; ++i) log.Write("line " + std::to_string(i));
  EXPECT_EQ(log.Lines().size(), Log::kKeep);
  EXPECT_EQ(log.Lines().back(), "line " + std::to_string(Log::kKeep + 9));
  EXPECT_EQ(log.Lines().front(), "line 10");
  log.Clear();
  EXPECT_TRUE(log.Lines().empty());
}

// The kept text has a byte budget: long lines push the oldest out whole,
// every kept line reads back exactly as written (however the ring has turned),
// and a line longer than the budget is kept cut while the sink has it whole.
TEST(LogServiceTest, KeptTextIsBoundedAndEveryKeptLineIsWhole) {
  Log log;
  size_t echoedBytes = 0;
  log.SetSink([&](std::string_view line) { echoedBytes = line.size(); });
  // Length and letter both depend on the index, with periods 37 and 26. A line that is cut,
  // shifted or mixed with its neighbour in the ring therefore can't equal the expected text.
  auto lineOf = [](size_t i) {
    return "<" + std::to_string(i) + ">" +
           std::string(1000 + i % 37, static_cast<char>('a' + i % 26));
  };
  constexpr size_t kLines = 3 * Log::kKeepBytes / 1000;  // the ring turns about three times
  for (size_t i = 0; i < kLines; ++i) log.Write(lineOf(i));
  const auto lines = log.Lines();
  // Each line has at least 1003 bytes, so fewer than kKeepBytes / 1000 of them can fit.
  ASSERT_LT(lines.size(), Log::kKeepBytes / 1000);
  // The longest line has 1036 filler letters, two brackets and up to four digits, 1042 bytes in
  // all. Dividing the budget by that gives the fewest lines that should fit.
  ASSERT_GE(lines.size(), Log::kKeepBytes / 1042 - 2)
      << "no more than two lines lost to the ring's end";
  size_t bytes = 0;
  for (size_t k = 0; k < lines.size(); ++k) {
    const size_t i = kLines - lines.size() + k;
    ASSERT_EQ(lines[k], lineOf(i)) << "line " << i;
    bytes += lines[k].size();
  }
  EXPECT_LE(bytes, Log::kKeepBytes);
  EXPECT_TRUE(log.Contains(lineOf(kLines - 1)));
  EXPECT_FALSE(log.Contains(lineOf(0)));

  const std::string huge(Log::kKeepBytes + 100, 'x');
  log.Write(huge);
  EXPECT_EQ(echoedBytes, huge.size());
  // The cut line uses the whole byte budget, so every earlier line has been pushed out.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines().back(), std::string_view(huge).substr(0, Log::kKeepBytes));
  log.Write("after");
  EXPECT_EQ(log.Lines().size(), 1u) << "the cut line filled the whole budget";
  EXPECT_EQ(log.Lines().back(), "after");
}

TEST(PlatformServiceTest, VibrateAndQuitAreRecordedAndTheDefaultHasNoCameras) {
  test::TestWorld world;
  Platform& p = world.runtime().platform();
  p.Vibrate();
  p.Vibrate();
  EXPECT_EQ(p.vibrations, 2);
  EXPECT_FALSE(p.quitRequested);
  p.Quit();
  EXPECT_TRUE(p.quitRequested);
  EXPECT_TRUE(p.Cameras().empty());
  // Without cameras, opening one gives a null pointer. SyntheticCameras behaves differently and
  // returns a texture that never plays.
  EXPECT_EQ(p.OpenCamera("any", 1080, 1920), nullptr);
}

// The built-in ads, driven through the runtime's frames as the game sees them.
class LocalAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ads = dynamic_cast<LocalAdSdk*>(&world.runtime().ads());
    ASSERT_NE(ads, nullptr);
    ads->SetInterstitialCallback([this](AdEventKind k, const AdError&) {
      events.push_back(std::string("interstitial.") + AdEventName(k));
    });
    ads->SetRewardedCallback([this](AdEventKind k, const AdError&) {
      events.push_back(std::string("rewarded.") + AdEventName(k));
    });
    ads->SetInitCallback(
        [this](bool ok, const AdError&) { events.push_back(ok ? "init.ok" : "init.fail"); });
  }
  void Initialize() {
    ads->Initialize();
    world.Frame();
  }
  void Tap(Vec2 at = {540, 960}) {
    world.TouchFrame(TouchPhase::Began, at.x, at.y);
    world.TouchFrame(TouchPhase::Ended, at.x, at.y);
  }
  void TapClose() {
    Vec2 min, max;
    LocalAdSdk::CloseButtonRect(1080, 1920, min, max);
    Tap((min + max) * 0.5f);
  }
  test::TestWorld world;
  LocalAdSdk* ads = nullptr;
  std::vector<std::string> events;
};

TEST_F(LocalAdsTest, InitializationAnswersLaterAndOnlyOnce) {
  EXPECT_FALSE(ads->IsInterstitialLoaded()) << "nothing loads before initialization";
  ads->Initialize();
  // The second call arrives before the first is answered. It must not lead to a second "init.ok".
  ads->Initialize();
  EXPECT_TRUE(events.empty()) << "the answer never comes inside the call";
  world.Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"init.ok"}));
  ads->Initialize();
  world.Frames(3);
  EXPECT_EQ(events, (std::vector<std::string>{"init.ok"})) << "a repeated initialize is ignored";
  // The counter includes the ignored calls: two before the answer and one after it.
  EXPECT_EQ(ads->initializeCalls, 3);
  EXPECT_TRUE(ads->IsInterstitialLoaded());
  EXPECT_TRUE(ads->IsRewardedLoaded());
  EXPECT_STREQ(ads->Tag(), "LocalAds");
}

TEST_F(LocalAdsTest, InterstitialIsClosableAfterThreeSecondsAndEndsItself) {
  Initialize();
  events.clear();
  ads->ShowInterstitial();
  // Opened is reported inside the call itself, before any frame has run, unlike the answer to
  // Initialize.
  EXPECT_EQ(events, (std::vector<std::string>{"interstitial.Opened"}));
  EXPECT_FALSE(ads->IsInterstitialLoaded()) << "busy while showing";
  world.Frame();
  EXPECT_FALSE(world.runtime().drawList().items.empty()) << "the panel is drawn";
  EXPECT_FALSE(ads->CloseButtonShown());
  TapClose();  // no close button yet: ignored
  world.Frames(180);
  EXPECT_TRUE(ads->CloseButtonShown());
  Tap();  // the promotion itself does not close
  EXPECT_TRUE(ads->Showing());
  TapClose();
  EXPECT_FALSE(ads->Showing());
  EXPECT_EQ(events, (std::vector<std::string>{"interstitial.Opened", "interstitial.Closed"}));

  // Left alone, it closes at the end of its promotion.
  events.clear();
  ads->ShowInterstitial();
  // The ad has to be open after 355 frames and closed after 365, so its end may shift by a few
  // frames without breaking the test.
  world.Frames(355);
  EXPECT_TRUE(ads->Showing());
  world.Frames(10);
  EXPECT_EQ(events, (std::vector<std::string>{"interstitial.Opened", "interstitial.Closed"}));
}

TEST_F(LocalAdsTest, RewardedPaysOnlyWhenWatchedToItsEnd) {
  Initialize();
  events.clear();
  ads->ShowRewarded();
  EXPECT_TRUE(ads->CloseButtonShown()) << "a video may be left at once";
  world.Frames(200);
  TapClose();  // left early: nothing earned
  EXPECT_EQ(events, (std::vector<std::string>{"rewarded.Opened", "rewarded.Closed"}));
  events.clear();
  ads->ShowRewarded();
  // The first run was left after about 200 frames. This one still shows after 470 and must be over
  // after 485, with Reward reported before Closed.
  world.Frames(470);
  EXPECT_TRUE(ads->Showing());
  world.Frames(15);
  EXPECT_FALSE(ads->Showing());
  EXPECT_EQ(events,
            (std::vector<std::string>{"rewarded.Opened", "rewarded.Reward", "rewarded.Closed"}));
  events.clear();
  // With the ready flags off, a show call reports Error at once and opens nothing.
  ads->rewardedReady = false;
  ads->interstitialReady = false;
  ads->ShowRewarded();
  ads->ShowInterstitial();
  EXPECT_EQ(events, (std::vector<std::string>{"rewarded.Error", "interstitial.Error"}));
  EXPECT_FALSE(ads->Showing());
}

// A component that counts the touches the game sees.
class TouchCounter : public Component {
 public:
  static void Describe(Schema<TouchCounter>&) {}
  int touches = 0;
  // Adds the number of touches in each frame, not the number of taps. One tap is a Began frame and
  // an Ended frame and counts 2.
  void Update() override { touches += input().touchCount(); }
};
GROOVE_COMPONENT(TouchCounter)

TEST_F(LocalAdsTest, TheGameSeesNoTouchOfAnAdNorRightAfterIt) {
  auto* counter = world.Create("counter")->AddComponent<TouchCounter>();
  Initialize();
  ads->ShowInterstitial();
  world.Frames(200);
  TapClose();  // closes the ad; the game must not see this tap
  EXPECT_FALSE(ads->Showing());
  EXPECT_EQ(counter->touches, 0);
  Tap();  // aimed at the close button a moment too late: dropped too
  EXPECT_EQ(counter->touches, 0);
  world.Frames(static_cast<int>(TouchShield::kQuietAfterCover * 60) + 1);
  Tap();
  EXPECT_EQ(counter->touches, 2);

  // A finger put down while the ad was up is the ad's until it lifts, even
  // when the ad closed by itself under it.
  ads->ShowInterstitial();
  world.TouchFrame(TouchPhase::Began, 540, 960);
  for (int i = 0; i < 400; ++i) world.TouchFrame(TouchPhase::Stationary, 540, 960);
  EXPECT_FALSE(ads->Showing());
  world.TouchFrame(TouchPhase::Moved, 600, 960);
  world.TouchFrame(TouchPhase::Ended, 600, 960);
  EXPECT_EQ(counter->touches, 2);
  Tap();
  EXPECT_EQ(counter->touches, 4) << "the next finger is the game's";
}

TEST_F(LocalAdsTest, RewardedVideosAreRationedAcrossLaunches) {
  Initialize();
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(ads->IsRewardedLoaded()) << "video " << i + 1;
    ads->ShowRewarded();
    TapClose();  // closed early: it still counts, as an impression does
    world.Frames(30);
  }
  EXPECT_FALSE(ads->IsRewardedLoaded()) << "three in half an hour";
  EXPECT_EQ(ads->RewardedShownLately(), 3);

  // A new launch on the same data folder remembers them.
  Runtime next;
  next.files.SetRoot(world.dataDir);
  auto& again = dynamic_cast<LocalAdSdk&>(next.ads());
  again.Initialize();
  next.Frame(1.0 / 60);
  EXPECT_FALSE(again.IsRewardedLoaded());
  again.clockOffset = 29 * 60;
  EXPECT_FALSE(again.IsRewardedLoaded());
  again.clockOffset = 31 * 60;
  EXPECT_TRUE(again.IsRewardedLoaded()) << "half an hour on, the oldest have gone";
  EXPECT_TRUE(again.IsInterstitialLoaded()) << "interstitials are not rationed";

  // A damaged history is no history.
  ASSERT_TRUE(next.files.WriteAtomic(LocalAdSdk::kHistoryFile, Bytes("{not json")));
  Runtime third;
  third.files.SetRoot(world.dataDir);
  third.ads().Initialize();
  third.Frame(1.0 / 60);
  EXPECT_TRUE(third.ads().IsRewardedLoaded());
}

// The ad texts are asset data: a bad file names itself and the field, and
// the SDK then reports a failed initialization and offers no ad.
TEST(LocalAdContentTest, BadFilesAreNamedWithTheirField) {
  const fs::path root = fs::temp_directory_path() / "groove_ad_content_test";
  fs::create_directories(root / "ads");
  std::ifstream in(std::string(GROOVE_ASSET_DIR) + "/" + LocalAdContent::kFile);
  const Json good = Json::parse(in);
  struct Case {
    const char* pointer;
    Json value;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"/moves/2/line", 7, "field \"moves[2].line\": expected a non-empty string"},
      {"/rewarded/countdown", "Reward soon", "field \"rewarded.countdown\": needs {s}"},
      {"/rewarded/limit/videos", 0, "field \"rewarded.limit.videos\": must be at least 1"},
      {"/moves", Json::array(), "field \"moves\": expected a non-empty list"},
      {"/interstitial/tilte", "x", "field \"interstitial.tilte\": unknown key"},
  };
  AssetLibrary assets;
  assets.SetRoot(root.string());
  for (const Case& c : cases) {
    Json doc = good;
    doc[Json::json_pointer(c.pointer)] = c.value;
    std::ofstream(root / LocalAdContent::kFile) << doc.dump();
    try {
      LocalAdContent::Load(assets);
      ADD_FAILURE() << c.pointer << " was accepted";
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("ads/local_ads.json: ") + c.message),
                std::string::npos)
          << e.what();
    }
  }

  Runtime runtime;
  runtime.assets().SetRoot(root.string());
  std::string reported;
  runtime.ads().SetInitCallback(
      [&](bool ok, const AdError& e) { reported = ok ? "ok" : e.message; });
  runtime.ads().Initialize();
  runtime.Frame(1.0 / 60);
  EXPECT_NE(reported.find("ads/local_ads.json: field"), std::string::npos) << reported;
  EXPECT_FALSE(runtime.ads().IsRewardedLoaded());
  EXPECT_FALSE(runtime.ads().IsInterstitialLoaded());
  fs::remove_all(root);
}

TEST(SyntheticCamerasTest, ListsDevicesAndOpensPicturesTestsCanSteer) {
  // Declared before the Runtime, which is given a pointer to it, so it is destroyed after the
  // Runtime.
  SyntheticCameras cams;
  cams.AddCamera("Front", true);
  cams.AddCamera("Back 1", false, 1280, 720);
  SyntheticCameras::Device& back2 = cams.AddCamera("Back 2", false);
  back2.rotation = 90;
  back2.mirrored = true;
  Runtime runtime(&cams);
  Platform& platform = runtime.platform();
  auto list = platform.Cameras();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].name, "Front");
  EXPECT_TRUE(list[0].isFrontFacing);
  EXPECT_EQ(list[2].name, "Back 2");
  EXPECT_FALSE(list[2].isFrontFacing);

  auto t1 = platform.OpenCamera("Back 1", 1080, 1920);
  ASSERT_NE(t1, nullptr);
  // The device has a size of its own, so the requested 1080 x 1920 is ignored.
  EXPECT_EQ(t1->width(), 1280);
  EXPECT_EQ(t1->height(), 720);
  EXPECT_EQ(t1->deviceName(), "Back 1");
  EXPECT_FALSE(t1->isPlaying());

  auto t2 = platform.OpenCamera("Back 2", 1080, 1920);
  EXPECT_EQ(t2->width(), 1080) << "no size of its own: the requested one";
  EXPECT_EQ(t2->height(), 1920);
  EXPECT_TRUE(t2->videoVerticallyMirrored());
  EXPECT_EQ(t2->videoRotationAngle(), 90);
  t2->Play();
  EXPECT_TRUE(t2->isPlaying());

  // A test changes what the running picture reports, as a phone turning would.
  SyntheticPicture* pic = cams.LastPicture();
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->requestedWidth, 1080);
  EXPECT_EQ(pic->playCalls, 1);
  // These writes go to the picture record, and the texture t2 must show them at once. A texture
  // that copied the values when it was opened would fail here.
  pic->width = 640;
  pic->height = 480;
  pic->rotation = 270;
  pic->mirrored = false;
  pic->playing = false;
  EXPECT_EQ(t2->width(), 640);
  EXPECT_EQ(t2->height(), 480);
  EXPECT_EQ(t2->videoRotationAngle(), 270);
  EXPECT_FALSE(t2->videoVerticallyMirrored());
  EXPECT_FALSE(t2->isPlaying());

  ASSERT_EQ(cams.pictures().size(), 2u);
  EXPECT_FALSE(cams.pictures()[0]->released);
  // The record of the picture outlives the texture, so the test can still read its released flag
  // and its count of Play calls afterwards.
  t1.reset();
  EXPECT_TRUE(cams.pictures()[0]->released) << "the platform sees the game drop a texture";
  EXPECT_EQ(cams.pictures()[0]->playCalls, 0) << "never started";

  auto ghost = platform.OpenCamera("No such camera", 100, 100);
  // An unknown name still gives a texture here, so the game finds out by seeing that it never
  // plays, not by a null pointer.
  ASSERT_NE(ghost, nullptr);
  ghost->Play();
  EXPECT_FALSE(ghost->isPlaying()) << "a name no device has never plays";
  EXPECT_FALSE(cams.LastPicture()->knownDevice);
}

}  // namespace
}  // namespace groove
