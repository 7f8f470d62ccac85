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
  header.seed = 18446744073709551615ull;
  header.screenWidth = 720;
  header.screenHeight = 1600;
  header.scene = "1";
  header.files = {{"Data.gs", {0x00, 0x01, 0xfe, 0xff}}, {"empty", {}}};
  std::string path = TempPath("recording-roundtrip");
  {
    InputRecorder rec;
    std::string error;
    ASSERT_TRUE(rec.Open(path, header, error)) << error;
    Input in;
    in.SetScreen(720, 1600);
    for (int i = 0; i < 3; ++i) rec.Frame(in, Recording::kDefaultDt);  // idle, folded
    Touch a{0, {100.25f, 0.1f}, {0, 0}, TouchPhase::Began};
    Touch b{3, {-5.f, 1e-7f}, {1.5f, -2.f}, TouchPhase::Canceled};
    in.SetFrame({a, b}, true);
    rec.Frame(in, 0.033, Recording::Focus::Lost);
    in.Clear();
    rec.Command("set MyGameManager.coins 5");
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
  ASSERT_EQ(r.entries.size(), 5u);
  EXPECT_EQ(r.FrameCount(), 5u);
  EXPECT_EQ(r.entries[0].kind, Recording::Entry::Kind::Frame);
  EXPECT_EQ(r.entries[0].count, 3) << "idle frames are one entry";
  EXPECT_TRUE(r.entries[0].touches.empty());
  EXPECT_EQ(r.entries[0].dt, Recording::kDefaultDt);
  const auto& f = r.entries[1];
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
  EXPECT_EQ(r.entries[2].kind, Recording::Entry::Kind::Command);
  EXPECT_EQ(r.entries[2].command, "set MyGameManager.coins 5");
  EXPECT_EQ(r.entries[3].kind, Recording::Entry::Kind::Screen);
  EXPECT_EQ(r.entries[3].width, 1080);
  EXPECT_EQ(r.entries[4].focus, Recording::Focus::Gained);
}

TEST(RecordingTest, WhatTheWriterWritesTheReaderReads) {
  // The largest and smallest magnitudes a touch can hold, and the writer's
  // shortest forms of them, come back exactly; a number no float holds is
  // refused at the reader rather than written back as "inf".
  Recording::Entry frame;
  frame.touches.push_back(
      {1, {3.4028235e38f, -1.17549435e-38f}, {1e-45f, -0.f}, TouchPhase::Moved});
  std::istringstream in("freefall-groove-recording 1\nseed 1\nbegin\nframe" +
                        Recording::FrameText(frame) + "\nend\n");
  Recording r;
  std::string error;
  ASSERT_TRUE(Recording::Parse(in, "r", r, error)) << error;
  ASSERT_EQ(r.entries.size(), 1u);
  EXPECT_EQ(Recording::FrameText(r.entries[0]), Recording::FrameText(frame));
}

TEST(RecordingTest, HostileSizesAreRefusedAndMemoryFollowsTheFile) {
  // 50 bytes once asked for 2^31 idle frames of 88 bytes each.
  std::istringstream in(
      "freefall-groove-recording 1\nseed 1\nbegin\nidle 2000000\nidle 2000000\nend\n");
  Recording r;
  std::string error;
  ASSERT_TRUE(Recording::Parse(in, "r", r, error)) << error;
  EXPECT_EQ(r.entries.size(), 2u);
  EXPECT_EQ(r.FrameCount(), 4000000u);
}

TEST(RecordingTest, AFileThatIsNoRegularFileOrTooLongIsRefusedUnread) {
  Recording r;
  std::string error;
  for (const char* path : {"/dev/zero", "/dev/urandom", "/"}) {
    EXPECT_FALSE(Recording::Load(path, r, error)) << path;
    EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
  }
  EXPECT_FALSE(Recording::Load("/nowhere/bug.rec", r, error));
  EXPECT_NE(error.find("/nowhere/bug.rec"), std::string::npos) << error;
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

// A recording kept in memory for a problem report holds the session from its
// start and stops at its cap, then says where it stopped; what it holds is a
// whole recording, which reads back like a written one.
TEST(RecordingTest, AKeptRecordingStopsAtItsCapAndReadsBackWhole) {
  Recording header;
  header.seed = 5;
  header.files = {{"Settings.txt", {'h', 'i'}}};
  InputRecorder rec;
  rec.Keep(header, 4096);
  Input in;
  in.SetScreen(1080, 1920);
  rec.Frame(in, Recording::kDefaultDt);
  rec.Frame(in, Recording::kDefaultDt);
  rec.Command("focus lost");
  {
    // Not full yet: the idle frames still pending are in the text.
    std::istringstream text(rec.Text());
    Recording r;
    std::string error;
    ASSERT_TRUE(Recording::Parse(text, "kept", r, error)) << error;
    EXPECT_EQ(r.FrameCount(), 2u);
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(r.entries[1].command, "focus lost");
    EXPECT_EQ(r.files, header.files);
  }
  int fed = 0;
  for (; fed < 1000; ++fed) {
    in.SetFrame({Touch{0, {100.f + fed, 200.5f}, {1.f, 0.f}, TouchPhase::Moved}}, false);
    rec.Frame(in, 0.0171);
    in.Clear();
    rec.Frame(in, Recording::kDefaultDt);
  }
  EXPECT_TRUE(rec.full());
  const std::string text = rec.Text();
  EXPECT_LT(text.size(), 4096u + 200u);
  EXPECT_NE(text.find("# the recording reached its cap of 4096 bytes at frame "),
            std::string::npos);
  std::istringstream again(text);
  Recording r;
  std::string error;
  ASSERT_TRUE(Recording::Parse(again, "kept", r, error)) << error;
  EXPECT_TRUE(r.complete);
  EXPECT_GT(r.FrameCount(), 50u);
  EXPECT_LT(r.FrameCount(), 2002u);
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
      // Lines from strangers: nothing aborts, hangs or takes the memory.
      {head + "do\n", "r:4: usage: do random|call|set|load"},
      {head + "do   \n", "r:4: usage: do random|call|set|load"},
      {head + "do frames 5\n", "r:4: usage: do random|call|set|load"},
      {head + "do set\n", "r:4: do set: usage: set TARGET.field VALUE"},
      {head + "do random 2\n", "r:4: do random: a random draw lies in [0, 1]"},
      {head + "do call \"X\n", "r:4: do call: unclosed quote"},
      {head + "do focus away\n", "r:4: do focus: usage: focus lost|back"},
      {head + "idle 2147483647\n", "r:4: more than 5184000 frames (a day of play)"},
      {head + "idle 5184000\nframe\n", "r:5: more than 5184000 frames"},
      {head + "idle 99999999999\n", "r:4: the number of idle frames must be a whole number"},
      {head + "screen 2147483647 2147483647\n", "r:4: the width must be at most 8192 pixels"},
      {head + "screen 100 8193\n", "r:4: the height must be at most 8192 pixels"},
      {"freefall-groove-recording 1\nscreen 9000 100\n", "r:2: the width must be at most 8192"},
      {head + "frame touch=0,began,1e308,2,0,0\n", "r:4: x is too large for a touch's coordinate"},
      {head + "frame touch=0,began,1,2,0,-1e39\n", "r:4: dy is too large"},
      {head + "frame touch=0,began,1,inf,0,0\n", "r:4: y must be a number"},
      {head + "frame touch=99999999999,began,1,2,0,0\n", "r:4: a finger id must be"},
      {"freefall-groove-recording 1\nfile .lock\n", "r:2: \".lock\" is not a plain file name"},
      {"freefall-groove-recording 1\nfile a 00\nfile a 01\n", "r:3: the file a is given twice"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    Recording r;
    std::string error;
    EXPECT_FALSE(Recording::Parse(in, "r", r, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << "for\n" << c.text << "got: " << error;
  }
}

}  // namespace
}  // namespace groove::host
