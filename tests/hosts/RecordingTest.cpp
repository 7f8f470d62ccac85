// Recordings: what the writer puts down the reader brings back exactly, and
// every malformed line is refused with its line number.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "hosts/common/InputRecorder.h"
#include "hosts/common/Recording.h"

namespace groove::host {
namespace {

// Writes a recording through the recorder, loads it again and compares the two, then feeds the
// parser hand-written text. The round trip goes through a temporary file, while the parser tests
// read from a string stream. Frames, commands and screen changes end up in one ordered list of
// entries, so the expected positions follow from the order of the recorder calls.
std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          (name + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed())))
      .string();
}

TEST(RecordingTest, WriterAndReaderAgreeOnEveryKindOfEntry) {
  Recording header;
  // The largest unsigned 64-bit value: it fits neither a signed integer nor, exactly, a double, so
  // a detour through either would change it.
  header.seed = 18446744073709551615ull;
  header.screenWidth = 720;
  header.screenHeight = 1600;
  header.scene = "1";
  // A zero byte, bytes above 0x7f and a file with no content must all come back unchanged.
  header.files = {{"Data.gs", {0x00, 0x01, 0xfe, 0xff}}, {"empty", {}}};
  std::string path = TempPath("recording-roundtrip");
  {
    InputRecorder rec;
    std::string error;
    ASSERT_TRUE(rec.Open(path, header, error)) << error;
    Input in;
    in.SetScreen(720, 1600);
    for (int i = 0; i < 3; ++i) rec.Frame(in, Recording::kDefaultDt);  // idle, folded
    // 100.25 is exact in binary, but 0.1f and 1e-7f come back equal only if enough digits are
    // written.
    Touch a{0, {100.25f, 0.1f}, {0, 0}, TouchPhase::Began};
    Touch b{3, {-5.f, 1e-7f}, {1.5f, -2.f}, TouchPhase::Canceled};
    in.SetFrame({a, b}, true);
    rec.Frame(in, 0.033, Recording::Focus::Lost);
    in.Clear();
    rec.Command("set MyGameManager.coins 5");
    // The new size becomes an entry of its own, placed before the frame that follows it.
    in.SetScreen(1080, 1920);
    rec.Frame(in, Recording::kDefaultDt, Recording::Focus::Gained);
    rec.Close();
  }
  Recording r;
  std::string error;
  ASSERT_TRUE(Recording::Load(path, r, error)) << error;
  std::filesystem::remove(path);
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(r.seed, header.seed);
  EXPECT_EQ(r.screenWidth, 720);
  EXPECT_EQ(r.screenHeight, 1600);
  EXPECT_EQ(r.scene, "1");
  EXPECT_EQ(r.files, header.files);
  // Three idle frames, the touch frame, the command, the screen change and the last frame make
  // seven entries. The command and the screen change are not frames, which leaves five.
  ASSERT_EQ(r.entries.size(), 7u);
  EXPECT_EQ(r.FrameCount(), 5u);
  // Folding saves space in the file and nothing else: the reader expands the idle run into
  // separate frame entries.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.entries[i].kind, Recording::Entry::Kind::Frame);
    EXPECT_TRUE(r.entries[i].touches.empty());
    EXPECT_EQ(r.entries[i].dt, Recording::kDefaultDt);
  }
  const auto& f = r.entries[3];
  EXPECT_EQ(f.dt, 0.033);
  EXPECT_TRUE(f.back);
  EXPECT_EQ(f.focus, Recording::Focus::Lost);
  ASSERT_EQ(f.touches.size(), 2u);
  EXPECT_EQ(f.touches[0].position.x, 100.25f);
  EXPECT_EQ(f.touches[0].position.y, 0.1f);  // floats come back bit for bit
  EXPECT_EQ(f.touches[1].fingerId, 3);
  EXPECT_EQ(f.touches[1].phase, TouchPhase::Canceled);
  EXPECT_EQ(f.touches[1].position.y, 1e-7f);
  EXPECT_EQ(f.touches[1].deltaPosition.x, 1.5f);
  EXPECT_EQ(r.entries[4].kind, Recording::Entry::Kind::Command);
  EXPECT_EQ(r.entries[4].command, "set MyGameManager.coins 5");
  EXPECT_EQ(r.entries[5].kind, Recording::Entry::Kind::Screen);
  EXPECT_EQ(r.entries[5].width, 1080);
  EXPECT_EQ(r.entries[6].focus, Recording::Focus::Gained);
}

TEST(RecordingTest, ACutShortRecordingStillReads) {
  // The text has no "end" line, so it parses but is not marked complete. The two idle frames and
  // the one with the back key make three.
  std::istringstream in("freefall-groove-recording 1\nseed 1\nbegin\nidle 2\nframe back\n");
  Recording r;
  std::string error;
  ASSERT_TRUE(Recording::Parse(in, "cut", r, error)) << error;
  EXPECT_FALSE(r.complete);
  EXPECT_EQ(r.FrameCount(), 3u);
}

TEST(RecordingTest, MalformedLinesAreRefusedWithWhereAndWhy) {
  const std::string head = "freefall-groove-recording 1\nseed 1\nbegin\n";
  struct Case {
    std::string text, error;
  } cases[] = {
      {"", "r:0: empty: not a recording"},
      {"hello\n", "r:1: not a recording"},
      {"freefall-groove-recording 2\n", "r:1: recording version 2 is not one this build reads"},
      {"freefall-groove-recording 1\nbegin\n", "r:2: no seed before \"begin\""},
      {"freefall-groove-recording 1\nseed -3\n", "r:2: the seed must be a whole number"},
      {"freefall-groove-recording 1\nseed 1\n", "no \"begin\" line"},
      {"freefall-groove-recording 1\nfile ../x 00\n", "r:2: \"../x\" is not a plain file name"},
      {"freefall-groove-recording 1\nfile x 0g\n", "r:2: the file's bytes must be pairs of hex"},
      {"freefall-groove-recording 1\nscreen 0 10\n", "r:2: the width must be a whole number"},
      {"freefall-groove-recording 1\nidle 3\n", "r:2: \"idle\" does not belong in the header"},
      {head + "seed 4\n", "r:4: \"seed\" does not belong among the frames"},
      {head + "idle 0\n", "r:4: the number of idle frames must be"},
      {head + "frame jump\n", "r:4: unknown word \"jump\" in a frame"},
      {head + "frame dt=-1\n", "r:4: dt must not be negative"},
      {head + "frame dt=nan\n", "r:4: dt must be a number"},
      {head + "frame touch=0,began,1,2\n", "r:4: a touch is touch=ID,PHASE,X,Y,DX,DY"},
      {head + "frame touch=0,pressed,1,2,0,0\n", "r:4: unknown touch phase \"pressed\""},
      {head + "frame touch=-1,began,1,2,0,0\n", "r:4: a finger id must be"},
      {head + "frame touch=0,began,x,2,0,0\n", "r:4: x must be a number"},
      {head + "end\nidle 1\n", "r:5: nothing may follow \"end\""},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    Recording r;
    std::string error;
    EXPECT_FALSE(Recording::Parse(in, "r", r, error)) << c.text;
    // The expected text may be just a part of the message, so a case can leave out the line
    // number, as the one without "begin" does.
    EXPECT_NE(error.find(c.error), std::string::npos) << "for\n" << c.text << "got: " << error;
  }
}

}  // namespace
}  // namespace groove::host
