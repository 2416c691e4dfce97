#include "runtime/xapi/xtest_frames.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "runtime/input_lag.h"
#include "runtime/runtime_flags.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xinput.h"
#include "runtime/xapi/xnotify.h"
#include "runtime/xapi/xsocket.h"
#include "runtime/xapi/xtest_events.h"
#include "runtime/xapi/xtime.h"

namespace {

using namespace zorn::xapi;

class TestFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetInputForTests();
    ResetTestFramesForTests();
    dir_ = std::filesystem::path(::testing::TempDir()) /
           (std::string("test_frames_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
            "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    ResetTestFramesForTests();
    ResetInputForTests();
    SetClockSource(nullptr);
    for (const char* v :
         {kPadScriptVariable, kPadFeedVariable, kTestClockVariable, kFrameHashVariable, kFrameTimesVariable,
          kPaintTimesVariable, kScreenshotDirVariable, kScreenshotFramesVariable})
      unsetenv(v);
  }

  static std::vector<PadScriptEntry> Parse(std::string_view text) {
    std::vector<PadScriptEntry> entries;
    std::string error;
    EXPECT_TRUE(ParsePadScript(text, &entries, &error)) << error;
    return entries;
  }

  static XINPUT_GAMEPAD Pad(uint32_t user) {
    XINPUT_STATE state;
    EXPECT_EQ(XamInputGetState(user, &state), ERROR_SUCCESS) << user;
    return state.Gamepad;
  }

  std::filesystem::path dir_;
};

TEST_F(TestFrames, BadScriptsAreRefusedWithTheirLine) {
  struct Case {
    std::string text;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"0 0 A\n5 0 Q\n", "line 2: unknown button \"Q\""},
      {"# players\n\n10 0 A\n4 0 B\n", "line 4: frame 4 comes after frame 10"},
      {"0 4 A\n", "line 1: pad \"4\" is not 0..3"},
      {"0 -1 A\n", "line 1: pad \"-1\" is not 0..3"},
      {"x 0 A\n", "line 1: the frame \"x\" is not a number"},
      {"-3 0 A\n", "line 1: the frame \"-3\" is not a number"},
      {"7\n",
       "line 1: a pad (0..3), \"close\", \"host\", \"cable\", \"link\", \"inputs\", \"hold\" or \"storage\" "
       "must "
       "follow the frame"},
      {"7 hold\n", "line 1: \"hold\" takes \"on\" or \"off\" alone"},
      {"7 hold up\n", "line 1: \"hold\" takes \"on\" or \"off\" alone"},
      {"7 hold on now\n", "line 1: \"hold\" takes \"on\" or \"off\" alone"},
      {"7 close now\n", "line 1: nothing may follow \"close\""},
      {"7 host 0\n", "line 1: nothing may follow \"host\""},
      {"7 cable\n", "line 1: \"cable\" takes \"out\" or \"in\" alone"},
      {"7 cable off\n", "line 1: \"cable\" takes \"out\" or \"in\" alone"},
      {"7 cable out now\n", "line 1: \"cable\" takes \"out\" or \"in\" alone"},
      {"7 link\n", "line 1: \"link\" takes \"down\" or \"up\" alone"},
      {"7 link out\n", "line 1: \"link\" takes \"down\" or \"up\" alone"},
      {"7 link down now\n", "line 1: \"link\" takes \"down\" or \"up\" alone"},
      {"7 inputs\n", "line 1: \"inputs\" takes \"lost\" or \"sent\" alone"},
      {"7 inputs out\n", "line 1: \"inputs\" takes \"lost\" or \"sent\" alone"},
      {"7 inputs lost now\n", "line 1: \"inputs\" takes \"lost\" or \"sent\" alone"},
      {"1 0 LT=256\n", "line 1: \"LT=256\": a trigger takes 0..255"},
      {"1 0 LX=40000\n", "line 1: \"LX=40000\": a stick takes -32768..32767"},
      {"1 0 LY=up\n", "line 1: \"LY=up\": a stick takes -32768..32767"},
      {"1 0 LZ=3\n", "line 1: unknown axis \"LZ\""},
      {"1 0 A off\n", "line 1: \"off\" stands alone after the pad"},
      {"1 0 A\n1 1 B\n1 0 X\n", "line 3: pad 0 is given twice for frame 1"},
      {"1 0 a\n", "line 1: unknown button \"a\""},
      {"1 storage\n", "line 1: \"storage\" takes \"off\" alone"},
      {"1 storage on\n", "line 1: \"storage\" takes \"off\" alone"},
      {"1 storage off now\n", "line 1: \"storage\" takes \"off\" alone"},
      // A repeating press: after its items, more frames apart than a press lasts.
      {"1 0 A every 4\n", "line 1: \"every\" takes a number of frames above 4, not \"4\""},
      {"1 0 A every soon\n", "line 1: \"every\" takes a number of frames above 4, not \"soon\""},
      {"1 0 every 300\n", "line 1: \"every\" repeats a press: its items come before it"},
      {"1 0 A every 300 B\n", "line 1: \"every\" comes last, with its number of frames"},
      {"1 0 A every\n", "line 1: \"every\" comes last, with its number of frames"},
  };
  for (const Case& c : cases) {
    std::vector<PadScriptEntry> entries;
    std::string error;
    EXPECT_FALSE(ParsePadScript(c.text, &entries, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST_F(TestFrames, BadWaitsAndRelativeFramesAreRefusedWithTheirLine) {
  struct Case {
    std::string text;
    std::string error;
  };
  const std::string usage = "\"wait\" takes \"box\", \"fight\", \"screen <name>\" or \"event <name>\"";
  const std::vector<Case> cases = {
      {"wait\n", "line 1: " + usage},
      {"wait door\n", "line 1: " + usage},
      {"wait box now\n", "line 1: " + usage},
      {"wait screen\n", "line 1: " + usage},
      {"wait screen nowhere\n", "line 1: no screen \"nowhere\" in the catalogue"},
      {"wait screen fight\n", "line 1: no screen \"fight\" in the catalogue"},  // an event, not a screen
      {"wait event nowhere\n", "line 1: no event \"nowhere\" in the catalogue"},
      {"0 0 A\n+3 0 B\n", "line 2: a \"+\" frame counts from a wait: none comes before it"},
      {"wait box\n+5 0 A\n+3 0\n", "line 3: frame +3 comes after frame +5"},
      {"box A\n+2 0 B\n", "line 2: frame +2 comes after frame +4"},  // the box's release is at +4
      {"wait box\n+x 0 A\n", "line 2: the frame \"+x\" is not a number"},
      {"wait box\n+ 0 A\n", "line 2: the frame \"+\" is not a number"},
      {"wait box\n+1 0 A\n+1 0 B\n", "line 3: pad 0 is given twice for frame +1"},
      {"20 0 A\nwait box\n10 0 B\n", "line 3: frame 10 comes after frame 20"},
      {"box\n", "line 1: \"box\" takes the items of the press (\"box A\")"},
      {"box off\n", "line 1: \"box\" takes the items of a press, not \"off\""},
      {"box Q\n", "line 1: unknown button \"Q\""},
      {"started\n", "line 1: \"started\" takes \"again\" alone"},
      {"started over\n", "line 1: \"started\" takes \"again\" alone"},
      {"started again\n0 0 A\nstarted again\n", "line 3: the script has one \"started again\" line at most"},
      // The part after the line counts from a wait of its own.
      {"box A\nstarted again\n+3 0 B\n", "line 3: a \"+\" frame counts from a wait: none comes before it"},
  };
  for (const Case& c : cases) {
    std::vector<PadScriptEntry> entries;
    std::string error;
    EXPECT_FALSE(ParsePadScript(c.text, &entries, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  // Numbered and "+" frames are ordered each among themselves.
  Parse("30 0 A\nwait box\n+2 0 B\n+2 1 X\n40 0\n");
  // The part after "started again" numbers its frames anew.
  Parse("30 0 A\nstarted again\n10 0 B\n");
}

// A game that starts itself again plays the script's part after its
// "started again" line from its own frame 0, with waits of its own; the
// first game plays the part before it.
TEST_F(TestFrames, TheGameStartedAgainPlaysThePartAfterItsLine) {
  const std::filesystem::path script = dir_ / "script.txt";
  std::ofstream(script) << "box A\n+10 0 X\nstarted again\nwait fight\n+2 0 B\n+3 0\n";
  setenv(kPadScriptVariable, script.c_str(), 1);
  struct Case {
    bool startedAgain;
    WORD button;        // what the part's pad press holds
    TestEvent answers;  // the event its wait answers
  };
  for (const Case& c : {Case{false, XINPUT_GAMEPAD_A, TestEvent::kBoxOpened},
                        Case{true, XINPUT_GAMEPAD_B, TestEvent::kFightBegun}}) {
    FLAGS_launch_data_file_storage_() = c.startedAgain ? "launch.bin" : "";
    ResetTestFramesForTests();
    ResetInputForTests();
    ASSERT_EQ(ArmTestFacilitiesFromEnvironment(), "");
    std::vector<WORD> buttons;
    for (uint64_t frame = 0; frame < 20; ++frame) {
      BeginTestFrame(frame);
      buttons.push_back(Pad(0).wButtons);
      // Both games show the box and the fight; each part answers its own.
      if (frame == 4) NoteTestEvent(TestEvent::kBoxOpened);
      if (frame == 6) NoteTestEvent(TestEvent::kFightBegun);
      EndTestFrame(frame);
    }
    std::vector<WORD> expected(20, 0);
    const uint64_t from = c.answers == TestEvent::kBoxOpened ? 5 : 9;
    for (uint64_t f = from; f < from + (c.startedAgain ? 1 : 4); ++f) expected[f] = c.button;
    if (!c.startedAgain)
      for (uint64_t f = 15; f < 20; ++f) expected[f] = 0x4000;  // X from +10 after the box's wait
    EXPECT_EQ(buttons, expected) << c.startedAgain;
  }
  FLAGS_launch_data_file_storage_() = "";
}

TEST_F(TestFrames, EveryEventOfTheCatalogueIsNamedOnce) {
  std::set<std::string_view> names;
  for (const TestEventName& e : kTestEvents) {
    EXPECT_TRUE(names.insert(e.name).second) << e.name;
    EXPECT_EQ(TestEventNamed(e.name), e.event);
    EXPECT_EQ(TestEventWord(e.event), e.name);
    // Each can be waited for by its name.
    Parse("wait event " + std::string(e.name) + "\n");
  }
  EXPECT_EQ(TestEventNamed("nowhere"), std::nullopt);
}

// What the game notes on a frame ends the wait at the start of the next
// one; the "+" entries count from there, the numbered ones keep their frame
// unless the wait ends after it.
TEST_F(TestFrames, WaitsEndOnTheFrameAfterTheirEventAndPressesFollowThem) {
  int closes = 0;
  int closedAt = -1;
  SetTestCloseHandler([&] { ++closes; });
  ArmPadScript(
      Parse("0 0 START\n"
            "2 0\n"
            "box A                  # the box of frame 5\n"
            "wait screen mode_menu  # shown on frame 8, during the release\n"
            "+3 0 DOWN\n"
            "+5 0\n"
            "wait fight             # shown on frame 20\n"
            "15 0 X                 # its frame has passed: at the wait's end\n"
            "30 0 Y                 # its frame\n"
            "+15 0\n"
            "+16 close\n"));
  // The game's notes: each on its frame.
  const std::map<uint64_t, std::vector<TestEvent>> shown = {
      {5, {TestEvent::kBoxOpened}},
      {8, {TestEvent::kModeMenu}},
      {20, {TestEvent::kFightBegun}},
  };
  std::vector<WORD> buttons;
  for (uint64_t frame = 0; frame < 40; ++frame) {
    BeginTestFrame(frame);
    buttons.push_back(Pad(0).wButtons);
    if (auto it = shown.find(frame); it != shown.end())
      for (TestEvent e : it->second) NoteTestEvent(e);
    EndTestFrame(frame);
    if (closes == 1 && closedAt < 0) closedAt = int(frame);
  }
  std::vector<WORD> expected(40, 0);
  for (uint64_t f : {0, 1}) expected[f] = XINPUT_GAMEPAD_START;
  for (uint64_t f = 6; f < 10; ++f) expected[f] = XINPUT_GAMEPAD_A;  // box A: +0 to +4
  // The menu showed on frame 8 while the box's release was due: the wait
  // ends once the script comes to it, on frame 10.
  for (uint64_t f = 13; f < 15; ++f) expected[f] = XINPUT_GAMEPAD_DPAD_DOWN;
  for (uint64_t f = 21; f < 30; ++f) expected[f] = 0x4000;  // X
  for (uint64_t f = 30; f < 36; ++f) expected[f] = 0x8000;  // Y
  EXPECT_EQ(buttons, expected);
  EXPECT_EQ(closedAt, 37);
}

// A wait counts only what shows after the wait before it ended (the first
// from the script's start): an event shown before is no answer to it, and
// a wait plays nothing until its own event shows.
TEST_F(TestFrames, AWaitCountsOnlyWhatShowsAfterThePreviousWait) {
  NoteTestEvent(TestEvent::kBoxOpened);  // before any script: not counted
  ArmPadScript(Parse("wait fight\n+0 0 A\n+1 0\nwait box\n+0 0 B\n+1 0\n"));
  NoteTestEvent(TestEvent::kBoxOpened);  // on frame 0, before the fight: not counted for the box's wait
  std::vector<WORD> buttons;
  for (uint64_t frame = 0; frame < 12; ++frame) {
    BeginTestFrame(frame);
    buttons.push_back(Pad(0).wButtons);
    if (frame == 3) NoteTestEvent(TestEvent::kFightBegun);
    if (frame == 3) NoteTestEvent(TestEvent::kBoxOpened);  // with the fight: the box's wait had not begun
    if (frame == 7) NoteTestEvent(TestEvent::kBoxOpened);
    EndTestFrame(frame);
  }
  std::vector<WORD> expected(12, 0);
  expected[4] = XINPUT_GAMEPAD_A;
  expected[8] = XINPUT_GAMEPAD_B;
  EXPECT_EQ(buttons, expected);
}

// A wait whose event never shows ends the road: the window is asked to
// close once the limit has passed.
TEST_F(TestFrames, AWaitThatNeverEndsClosesTheWindowAtItsLimit) {
  int closes = 0;
  uint64_t closedAt = 0;
  SetTestCloseHandler([&] { ++closes; });
  ArmPadScript(Parse("10 0 A\nwait screen title\n+0 0 START\n"));
  for (uint64_t frame = 0; frame < kPadScriptWaitLimitFrames + 20 && closes == 0; ++frame) {
    BeginTestFrame(frame);
    EXPECT_NE(Pad(0).wButtons, XINPUT_GAMEPAD_START) << frame;
    EndTestFrame(frame);
    closedAt = frame;
  }
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(closedAt, 10 + kPadScriptWaitLimitFrames);
}

// A press "every" n frames comes again until the wait after it ends, which
// releases the pad; the entries after the wait play as after any wait. The
// pad's own next entry ends a repetition too.
TEST_F(TestFrames, ARepeatingPressComesAgainUntilTheNextWaitEnds) {
  struct Case {
    const char* script;
    uint64_t listedOn;                            // the frame the event shows on
    std::vector<std::pair<uint64_t, WORD>> held;  // from frame, buttons (to the next)
  };
  const Case cases[] = {
      // Pressed at 2, 12, 22; the event of frame 23 ends the wait at 24,
      // the A held since 22 released there; B from +3.
      {"2 0 A every 10\nwait event session_listed\n+3 0 B\n+5 0\n",
       23,
       {{2, XINPUT_GAMEPAD_A},
        {6, 0},
        {12, XINPUT_GAMEPAD_A},
        {16, 0},
        {22, XINPUT_GAMEPAD_A},
        {24, 0},
        {27, XINPUT_GAMEPAD_B},
        {29, 0}}},
      // Shown between two presses: the next does not come.
      {"2 0 A every 10\nwait event session_listed\n+0 0 X\n+4 0\n",
       8,
       {{2, XINPUT_GAMEPAD_A}, {6, 0}, {9, 0x4000}, {13, 0}}},
      // The pad's next entry ends it before any wait.
      {"2 0 A every 10\n15 0 B\n16 0\n",
       100,
       {{2, XINPUT_GAMEPAD_A}, {6, 0}, {12, XINPUT_GAMEPAD_A}, {15, XINPUT_GAMEPAD_B}, {16, 0}}},
  };
  for (const Case& c : cases) {
    ResetTestFramesForTests();
    ResetInputForTests();
    ArmPadScript(Parse(c.script));
    std::vector<WORD> buttons, expected(40, 0);
    for (uint64_t frame = 0; frame < 40; ++frame) {
      BeginTestFrame(frame);
      buttons.push_back(Pad(0).wButtons);
      if (frame == c.listedOn) NoteTestEvent(TestEvent::kSessionListed);
      EndTestFrame(frame);
    }
    for (size_t i = 0; i < c.held.size(); ++i)
      for (uint64_t f = c.held[i].first; f < (i + 1 < c.held.size() ? c.held[i + 1].first : 40); ++f)
        expected[f] = c.held[i].second;
    EXPECT_EQ(buttons, expected) << c.script;
  }
}

// Held frames stand a wait's "+" frames still as they do numbered ones.
TEST_F(TestFrames, HeldFramesStandTheFramesAfterAWaitStill) {
  std::set<uint64_t> heldFrames = {4, 5};
  uint64_t frame = 0;
  SetTestFrameHeldQuery([&] { return heldFrames.count(frame) != 0; });
  ArmPadScript(Parse("0 hold on\nwait box\n+3 0 A\n+4 0\n"));
  std::vector<WORD> buttons;
  for (frame = 0; frame < 10; ++frame) {
    BeginTestFrame(frame);
    buttons.push_back(Pad(0).wButtons);
    if (frame == 1) NoteTestEvent(TestEvent::kBoxOpened);
    EndTestFrame(frame);
  }
  // The wait ends on frame 2; +3 is script frame 5, game frame 7.
  std::vector<WORD> expected(10, 0);
  expected[7] = XINPUT_GAMEPAD_A;
  EXPECT_EQ(buttons, expected);
}

TEST_F(TestFrames, ScriptPlaysPadsByFrameAheadOfTheHostsSource) {
  // A host source that would answer a pressed A on every pad.
  class Host final : public InputSource {
   public:
    std::optional<XINPUT_STATE> ReadPad(uint32_t) override {
      XINPUT_STATE s;
      s.Gamepad.wButtons = 0x1000;
      return s;
    }
    int32_t KeyboardUser() override { return 0; }
  } host;
  SetInputSource(&host);
  ArmPadScript(
      Parse("# frame pad items\n"
            "0 0 START\n"
            "3 0 A  B LX=-32768 LY=32767 RT=255   # two buttons, a stick, a trigger\n"
            "3 1 UP RX=100 RY=-100 LT=7\n"
            "5 0\r\n"
            "6 1 off\n"
            "8 close\n"));
  XINPUT_STATE state;
  EXPECT_EQ(Pad(0).wButtons, 0x0010);
  EXPECT_EQ(XamInputGetState(1, &state), ERROR_DEVICE_NOT_CONNECTED);
  XINPUT_CAPABILITIES caps;
  EXPECT_EQ(XamInputGetCapabilities(0, XINPUT_FLAG_KEYBOARD, &caps), ERROR_DEVICE_NOT_CONNECTED);

  BeginTestFrame(2);
  EXPECT_EQ(Pad(0).wButtons, 0x0010);
  BeginTestFrame(3);
  const XINPUT_GAMEPAD p0 = Pad(0);
  EXPECT_EQ(p0.wButtons, 0x3000);
  EXPECT_EQ(p0.sThumbLX, -32768);
  EXPECT_EQ(p0.sThumbLY, 32767);
  EXPECT_EQ(p0.bRightTrigger, 255);
  EXPECT_EQ(p0.bLeftTrigger, 0);
  const XINPUT_GAMEPAD p1 = Pad(1);
  EXPECT_EQ(p1.wButtons, 0x0001);
  EXPECT_EQ(p1.sThumbRX, 100);
  EXPECT_EQ(p1.sThumbRY, -100);
  EXPECT_EQ(p1.bLeftTrigger, 7);
  ASSERT_EQ(XamInputGetState(0, &state), ERROR_SUCCESS);
  const DWORD packet = state.dwPacketNumber;
  BeginTestFrame(4);
  ASSERT_EQ(XamInputGetState(0, &state), ERROR_SUCCESS);
  EXPECT_EQ(state.dwPacketNumber, packet);  // same state, same packet
  BeginTestFrame(5);
  ASSERT_EQ(XamInputGetState(0, &state), ERROR_SUCCESS);
  EXPECT_EQ(state.Gamepad.wButtons, 0);
  EXPECT_EQ(state.Gamepad.sThumbLX, 0);
  EXPECT_NE(state.dwPacketNumber, packet);
  BeginTestFrame(6);
  EXPECT_EQ(XamInputGetState(1, &state), ERROR_DEVICE_NOT_CONNECTED);

  // Ending the script gives the pads back to the host's source.
  ArmPadScript({});
  EXPECT_EQ(Pad(2).wButtons, 0x1000);
}

// "host" hands the pads to the host's source from its frame on, as if no
// script played, while the script's frames go on to its close; a read of
// the title that sees the host's pad changed samples the host's event for
// the input lag.
TEST_F(TestFrames, HostGivesThePadsToTheHostsSourceAndTheCloseStillComes) {
  class Host final : public InputSource {
   public:
    std::optional<XINPUT_STATE> ReadPad(uint32_t user) override {
      if (user != 0) return std::nullopt;
      XINPUT_STATE s;
      s.Gamepad.wButtons = buttons;
      return s;
    }
    int32_t KeyboardUser() override { return 0; }
    std::optional<uint64_t> TakeEventTime(uint32_t) override { return std::exchange(eventNs, std::nullopt); }
    WORD buttons = 0;
    std::optional<uint64_t> eventNs;
  } host;
  SetInputSource(&host);
  zorn::ResetInputLagForTests();
  bool closed = false;
  SetTestCloseHandler([&] { closed = true; });
  ArmPadScript(Parse("0 0 A\n2 host\n3 0 B\n5 close\n"));
  std::vector<WORD> seen;
  for (uint64_t frame = 0; frame < 6; ++frame) {
    BeginTestFrame(frame);
    if (frame == 3) {
      host.buttons = XINPUT_GAMEPAD_B;
      host.eventNs = 1000;
    }
    seen.push_back(Pad(0).wButtons);
    EndTestFrame(frame);
  }
  // The script's B at frame 3 changes nothing: the host's pad answers.
  EXPECT_EQ(seen, (std::vector<WORD>{XINPUT_GAMEPAD_A, XINPUT_GAMEPAD_A, 0, XINPUT_GAMEPAD_B,
                                     XINPUT_GAMEPAD_B, XINPUT_GAMEPAD_B}));
  EXPECT_TRUE(closed);
  // Frame 3's read sampled the event; the paint that shows frame 3 ends it.
  zorn::NoteGameFrameShown(2, 5000);
  EXPECT_TRUE(zorn::TakeEndedInputLags().empty());
  zorn::NoteGameFrameShown(3, 34000);
  EXPECT_EQ(zorn::TakeEndedInputLags(), (std::vector<uint64_t>{33000}));
  SetInputSource(nullptr);
}

// The cable is pulled, or the frame inputs are lost, at the start of its
// frame and stays so until it is undone; the pads around it go on as
// scripted, and a pad given on such a frame is not a pad given twice.
TEST_F(TestFrames, ACablePulledOrInputsLostHoldFromTheirFrameOnAndThePadsGoOn) {
  struct Case {
    const char* word;
    const char* on;
    const char* off;
    bool (*holds)();
  };
  const Case cases[] = {
      {"cable", "out", "in", &zorn::xapi::CablePulled},
      {"inputs", "lost", "sent", &zorn::xapi::FrameInputsLost},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const std::string on = std::string(c.word) + " " + c.on, off = std::string(c.word) + " " + c.off;
    std::vector<PadScriptEntry> entries;
    std::string error;
    ASSERT_TRUE(ParsePadScript("0 0 A\n3 " + on + "\n3 0 B\n5 0\n6 " + off + "\n", &entries, &error))
        << error;
    ArmPadScript(std::move(entries));
    for (uint64_t frame = 0; frame < 8; ++frame) {
      BeginTestFrame(frame);
      EXPECT_EQ(c.holds(), frame >= 3 && frame < 6) << frame;
      EXPECT_EQ(Pad(0).wButtons, frame < 3 ? XINPUT_GAMEPAD_A : frame < 5 ? XINPUT_GAMEPAD_B : 0) << frame;
      EndTestFrame(frame);
    }
    ASSERT_TRUE(ParsePadScript("2 " + on + "\n", &entries, &error)) << error;
    ArmPadScript(std::move(entries));
    BeginTestFrame(2);
    EXPECT_TRUE(c.holds());
    ResetTestFramesForTests();
    EXPECT_FALSE(c.holds());
  }
}

// The console's link goes down at the start of its frame and stays down
// until it comes up again: the link status answers no link meanwhile, the
// live listeners hear each change once, and the pads around it go on as
// scripted (a pad given on a link's frame is not a pad given twice).
TEST_F(TestFrames, TheLinkGoesDownFromItsFrameOnAndTheListenersHearIt) {
  HANDLE listener = XNotifyCreateListener(XNOTIFY_LIVE);
  ASSERT_NE(listener, nullptr);
  std::vector<PadScriptEntry> entries;
  std::string error;
  ASSERT_TRUE(ParsePadScript("0 0 A\n3 link down\n3 0 B\n5 0\n6 link up\n", &entries, &error)) << error;
  ArmPadScript(std::move(entries));
  std::vector<std::pair<uint64_t, uintptr_t>> heard;
  for (uint64_t frame = 0; frame < 8; ++frame) {
    BeginTestFrame(frame);
    const bool down = frame >= 3 && frame < 6;
    EXPECT_EQ(zorn::xapi::NetworkLinkDown(), down) << frame;
    EXPECT_EQ(XNetGetEthernetLinkStatus() == 0, down) << frame;
    EXPECT_FALSE(zorn::xapi::CablePulled()) << frame;
    EXPECT_EQ(Pad(0).wButtons, frame < 3 ? XINPUT_GAMEPAD_A : frame < 5 ? XINPUT_GAMEPAD_B : 0) << frame;
    DWORD id = 0;
    uintptr_t parameter = 0;
    while (XNotifyGetNext(listener, XN_LIVE_LINK_STATE_CHANGED, &id, &parameter))
      heard.emplace_back(frame, parameter);
    EndTestFrame(frame);
  }
  EXPECT_EQ(heard, (std::vector<std::pair<uint64_t, uintptr_t>>{{3, 0}, {6, 1}}));
  ASSERT_TRUE(ParsePadScript("2 link down\n", &entries, &error)) << error;
  ArmPadScript(std::move(entries));
  BeginTestFrame(2);
  EXPECT_TRUE(zorn::xapi::NetworkLinkDown());
  ResetTestFramesForTests();
  EXPECT_FALSE(zorn::xapi::NetworkLinkDown());
  EXPECT_NE(XNetGetEthernetLinkStatus(), 0u);
  CloseHandle(listener);
}

TEST_F(TestFrames, StorageOffPullsTheHardDriveAtItsFrameAndTellsTheListeners) {
  ResetStorageDevices();
  HANDLE listener = XNotifyCreateListener(XNOTIFY_SYSTEM);
  ASSERT_NE(listener, nullptr);
  DWORD id = 0;
  uintptr_t parameter = 0;
  // The sign-in notification every system listener starts with.
  ASSERT_TRUE(XNotifyGetNext(listener, XN_SYS_SIGNINCHANGED, &id, &parameter));
  // The pad's entry of the same frame still holds.
  ArmPadScript(Parse("0 0 A\n4 storage off\n4 0 B\n"));
  BeginTestFrame(3);
  EXPECT_EQ(StorageDeviceState(kDefaultStorageDeviceId), 0u);
  EXPECT_FALSE(XNotifyGetNext(listener, XN_SYS_STORAGEDEVICESCHANGED, &id, &parameter));
  BeginTestFrame(4);
  EXPECT_NE(StorageDeviceState(kDefaultStorageDeviceId), 0u);
  EXPECT_TRUE(XNotifyGetNext(listener, XN_SYS_STORAGEDEVICESCHANGED, &id, &parameter));
  EXPECT_EQ(id, XN_SYS_STORAGEDEVICESCHANGED);
  XINPUT_STATE state;
  ASSERT_EQ(XamInputGetState(0, &state), ERROR_SUCCESS);
  EXPECT_EQ(state.Gamepad.wButtons, XINPUT_GAMEPAD_B);
  CloseHandle(listener);
  ResetStorageDevices();
}

// From "hold on" the script stands still on the frames the game holds: a
// press that would begin or end on one comes on the next frame the game
// runs, and the later entries, the close too, come that many frames later.
// Before it, and after "hold off", held frames change nothing.
TEST_F(TestFrames, HeldFramesStandTheScriptStillWhileHoldIsOn) {
  std::set<uint64_t> heldFrames = {1, 4, 5, 9, 12};
  uint64_t frame = 0;
  SetTestFrameHeldQuery([&] { return heldFrames.count(frame) != 0; });
  // Frame 1 is held before the hold is on: the press of frame 1 comes on it.
  ArmPadScript(Parse("1 0 A\n2 hold on\n3 0\n4 0 B\n6 0\n7 hold off\n8 0 START\n9 0\n10 close\n"));
  int closes = 0;
  SetTestCloseHandler([&] { ++closes; });
  std::vector<WORD> buttons;
  int closedAt = -1;
  for (frame = 0; frame < 16; ++frame) {
    BeginTestFrame(frame);
    buttons.push_back(Pad(0).wButtons);
    EndTestFrame(frame);
    if (closes == 1 && closedAt < 0) closedAt = int(frame);
  }
  // Game frames 4 and 5 are held: B, due at script frame 4, begins on game
  // frame 6 and ends two frames later. Held frame 9 still stands the script
  // still (the "hold off" of script frame 7 comes on game frame 10); held
  // frame 12, after it, does not (START comes on its frame 11). The close comes three frames late.
  const std::vector<WORD> expected = {0,
                                      XINPUT_GAMEPAD_A,
                                      XINPUT_GAMEPAD_A,
                                      0,
                                      0,
                                      0,
                                      XINPUT_GAMEPAD_B,
                                      XINPUT_GAMEPAD_B,
                                      0,
                                      0,
                                      0,
                                      XINPUT_GAMEPAD_START,
                                      0,
                                      0,
                                      0,
                                      0};
  EXPECT_EQ(buttons, expected);
  EXPECT_EQ(closedAt, 13);
  EXPECT_EQ(HeldTestFrames(), 3u);
}

// Without the game's query no frame counts as held.
TEST_F(TestFrames, WithoutTheQueryHoldChangesNothing) {
  ArmPadScript(Parse("0 hold on\n1 0 A\n2 0\n"));
  std::vector<WORD> buttons;
  for (uint64_t frame = 0; frame < 3; ++frame) {
    BeginTestFrame(frame);
    buttons.push_back(Pad(0).wButtons);
    EndTestFrame(frame);
  }
  EXPECT_EQ(buttons, (std::vector<WORD>{0, XINPUT_GAMEPAD_A, 0}));
  EXPECT_EQ(HeldTestFrames(), 0u);
}

TEST_F(TestFrames, TheCloseIsAskedOnceAfterItsFrameAndEndsTheHashAndTimeLines) {
  const std::filesystem::path hashes = dir_ / "hashes.txt";
  const std::filesystem::path times = dir_ / "times.txt";
  const std::filesystem::path script = dir_ / "script.txt";
  std::ofstream(script) << "0 0 A\n2 close\n";
  setenv(kPadScriptVariable, script.c_str(), 1);
  setenv(kFrameHashVariable, hashes.c_str(), 1);
  setenv(kFrameTimesVariable, times.c_str(), 1);
  ASSERT_EQ(ArmTestFacilitiesFromEnvironment(), "");
  int closes = 0;
  SetTestCloseHandler([&] { ++closes; });
  for (uint64_t frame = 0; frame < 5; ++frame) {
    BeginTestFrame(frame);
    EXPECT_EQ(FrameHashWanted(), frame <= 2) << frame;
    EXPECT_EQ(FrameTimesWanted(), frame <= 2) << frame;
    // Frame 2 is an online match frame: its line carries the match clock.
    WriteFrameHash(frame, frame == 0 ? "" : "Title", 0xABCull << (frame * 8),
                   frame == 2 ? std::optional<uint32_t>(65537) : std::nullopt);
    WriteFrameTime(frame, frame == 0 ? "" : "Title", 1000 + frame);
    EndTestFrame(frame);
    EXPECT_EQ(closes, frame >= 2 ? 1 : 0) << frame;
  }
  std::ifstream in(hashes);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(),
            "0 - 0000000000000abc\n"
            "1 Title 00000000000abc00\n"
            "2 Title 000000000abc0000 clock=65537\n");
  std::ifstream timesIn(times);
  std::stringstream timesText;
  timesText << timesIn.rdbuf();
  EXPECT_EQ(timesText.str(), "0 - 1000\n1 Title 1001\n2 Title 1002\n");
}

TEST_F(TestFrames, TheEnvironmentNamesWhatCannotBeUsed) {
  const std::filesystem::path bad = dir_ / "bad.txt";
  std::ofstream(bad) << "0 0 A\n# later\n9 0 TURBO\n";
  setenv(kPadScriptVariable, bad.c_str(), 1);
  EXPECT_EQ(ArmTestFacilitiesFromEnvironment(),
            std::string(kPadScriptVariable) + " file " + bad.string() + ", line 3: unknown button \"TURBO\"");
  const std::filesystem::path missing = dir_ / "missing.txt";
  setenv(kPadScriptVariable, missing.c_str(), 1);
  EXPECT_EQ(ArmTestFacilitiesFromEnvironment(),
            std::string(kPadScriptVariable) + " file " + missing.string() + ": cannot be read");
  unsetenv(kPadScriptVariable);
  setenv(kTestClockVariable, "fast", 1);
  EXPECT_EQ(ArmTestFacilitiesFromEnvironment(),
            std::string(kTestClockVariable) + "=fast: the only value is \"fixed\"");
  unsetenv(kTestClockVariable);
  for (const char* value : {"0", "seven", "-3"}) {
    setenv(kKillAtStorageCallVariable, value, 1);
    EXPECT_EQ(ArmTestFacilitiesFromEnvironment(), std::string(kKillAtStorageCallVariable) + "=" + value +
                                                      ": a storage file call's number from 1");
  }
  unsetenv(kKillAtStorageCallVariable);
  const std::filesystem::path unwritable = dir_ / "no_such_folder" / "hashes.txt";
  setenv(kFrameHashVariable, unwritable.c_str(), 1);
  EXPECT_EQ(ArmTestFacilitiesFromEnvironment(),
            std::string(kFrameHashVariable) + " file " + unwritable.string() + ": cannot be written");
  unsetenv(kFrameHashVariable);
  setenv(kFrameTimesVariable, unwritable.c_str(), 1);
  EXPECT_EQ(ArmTestFacilitiesFromEnvironment(),
            std::string(kFrameTimesVariable) + " file " + unwritable.string() + ": cannot be written");
  unsetenv(kFrameTimesVariable);
  setenv(kPaintTimesVariable, unwritable.c_str(), 1);
  EXPECT_EQ(ArmTestFacilitiesFromEnvironment(),
            std::string(kPaintTimesVariable) + " file " + unwritable.string() + ": cannot be written");
  unsetenv(kPaintTimesVariable);
  EXPECT_EQ(ArmTestFacilitiesFromEnvironment(), "");
  EXPECT_FALSE(FrameHashWanted());
  EXPECT_FALSE(FrameTimesWanted());
  EXPECT_FALSE(PaintTimesWanted());
}

// A feed's lines hold from the frame at whose start they are read: a line
// still being written waits for its end, a line that does not parse is
// skipped, and "close" asks for the close after that frame.
TEST_F(TestFrames, FedLinesHoldFromTheFrameTheyAreReadOn) {
  const std::filesystem::path feed = dir_ / "feed.txt";
  std::ofstream(feed).flush();
  setenv(kPadFeedVariable, feed.c_str(), 1);
  ASSERT_EQ(ArmTestFacilitiesFromEnvironment(), "");
  EXPECT_TRUE(PadScriptPlaying());
  int closes = 0;
  SetTestCloseHandler([&] { ++closes; });
  std::ofstream out(feed, std::ios::app);
  const auto frame = [&](uint64_t f) {
    out.flush();
    BeginTestFrame(f);
    EndTestFrame(f);
  };
  frame(0);
  EXPECT_EQ(Pad(0).wButtons, 0);  // idle until its first line
  out << "0 A LX=-32768\n1 UP\n0 B";
  frame(1);
  EXPECT_EQ(Pad(0).wButtons, 0x1000);
  EXPECT_EQ(Pad(0).sThumbLX, -32768);
  EXPECT_EQ(Pad(1).wButtons, 0x0001);
  frame(2);
  EXPECT_EQ(Pad(0).wButtons, 0x1000);  // "0 B" is not whole yet
  out << "\n# a comment\n0 TURBO\n";
  frame(3);
  EXPECT_EQ(Pad(0).wButtons, 0x2000);
  EXPECT_EQ(Pad(0).sThumbLX, 0);
  out << "1 off\nclose\n";
  frame(4);
  XINPUT_STATE state;
  EXPECT_EQ(XamInputGetState(1, &state), ERROR_DEVICE_NOT_CONNECTED);
  EXPECT_EQ(closes, 1);
  frame(5);
  EXPECT_EQ(closes, 1);

  // A feed that is not there, or a feed beside a script, is refused.
  const std::filesystem::path missing = dir_ / "missing.txt";
  setenv(kPadFeedVariable, missing.c_str(), 1);
  EXPECT_EQ(ArmTestFacilitiesFromEnvironment(),
            std::string(kPadFeedVariable) + " file " + missing.string() + ": cannot be read");
  setenv(kPadFeedVariable, feed.c_str(), 1);
  setenv(kPadScriptVariable, feed.c_str(), 1);
  EXPECT_EQ(ArmTestFacilitiesFromEnvironment(),
            std::string(kPadScriptVariable) + " and " + kPadFeedVariable + " do not go together");
}

// A paint's line names the game frame under way and the painting thread's
// CPU time so far, which only grows; the lines end with the script's close.
TEST_F(TestFrames, PaintLinesCarryTheFrameAndThePaintersCpuTime) {
  const std::filesystem::path paints = dir_ / "paints.txt";
  const std::filesystem::path script = dir_ / "script.txt";
  std::ofstream(script) << "1 close\n";
  setenv(kPadScriptVariable, script.c_str(), 1);
  setenv(kPaintTimesVariable, paints.c_str(), 1);
  ASSERT_EQ(ArmTestFacilitiesFromEnvironment(), "");
  SetTestCloseHandler([] {});
  WritePaintTime();  // before the first frame
  for (uint64_t frame = 0; frame < 3; ++frame) {
    BeginTestFrame(frame);
    // Work the line's CPU time has to show.
    volatile uint64_t spin = 0;
    for (int i = 0; i < 2'000'000; ++i) spin = spin + uint64_t(i);
    WritePaintTime();
    WritePaintTime();
    EndTestFrame(frame);
  }
  std::ifstream in(paints);
  std::vector<std::pair<std::string, uint64_t>> lines;
  std::string frame;
  uint64_t nanoseconds = 0;
  while (in >> frame >> nanoseconds) lines.emplace_back(frame, nanoseconds);
  ASSERT_EQ(lines.size(), 5u);
  const char* frames[] = {"-", "0", "0", "1", "1"};
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].first, frames[i]) << i;
    if (i > 0) {
      EXPECT_GE(lines[i].second, lines[i - 1].second) << i;
    }
  }
  EXPECT_GT(lines[1].second, lines[0].second);
  EXPECT_FALSE(PaintTimesWanted());
}

// A paint the plug-in counted carries its counts after the CPU time, each
// as name=value.
TEST_F(TestFrames, PaintLinesCarryThePaintsCounts) {
  const std::filesystem::path paints = dir_ / "paints.txt";
  const std::filesystem::path script = dir_ / "script.txt";
  std::ofstream(script) << "5 close\n";
  setenv(kPadScriptVariable, script.c_str(), 1);
  setenv(kPaintTimesVariable, paints.c_str(), 1);
  ASSERT_EQ(ArmTestFacilitiesFromEnvironment(), "");
  SetTestCloseHandler([] {});
  BeginTestFrame(2);
  zorn::PaintCounts counts;
  counts.draws = 12;
  counts.skippedDraws = 1;
  counts.stateChanges = 340;
  counts.targetChanges = 3;
  counts.programChanges = 5;
  counts.bufferUploads = 4;
  counts.bufferBytes = 9000;
  counts.textureUploads = 1;
  counts.textureBytes = 4096;
  counts.copies = 2;
  counts.readbacks = 0;
  counts.replayed = true;
  counts.passes = 3;
  counts.targetsDrawn = 2;
  counts.pixels = 8192;
  counts.deadCalls = 1;
  WritePaintTime(&counts);
  EndTestFrame(2);
  std::ifstream in(paints);
  std::string frame, line;
  uint64_t nanoseconds = 0;
  ASSERT_TRUE(in >> frame >> nanoseconds);
  EXPECT_EQ(frame, "2");
  std::getline(in, line);
  EXPECT_EQ(line,
            " draws=12 skipped=1 states=340 targets=3 programs=5 buffers=4 buffer_bytes=9000 textures=1 "
            "texture_bytes=4096 copies=2 readbacks=0 replayed=1 passes=3 drawn_targets=2 pixels=8192 dead=1");
}

// A paint that timed itself carries the frame it showed, when it ended,
// where its time went (microseconds) and the input lags that ended at it.
TEST_F(TestFrames, PaintLinesCarryThePaintsTimesAndTheLagsThatEnded) {
  const std::filesystem::path paints = dir_ / "paints.txt";
  const std::filesystem::path script = dir_ / "script.txt";
  std::ofstream(script) << "5 close\n";
  setenv(kPadScriptVariable, script.c_str(), 1);
  setenv(kPaintTimesVariable, paints.c_str(), 1);
  ASSERT_EQ(ArmTestFacilitiesFromEnvironment(), "");
  SetTestCloseHandler([] {});
  zorn::ResetInputLagForTests();
  BeginTestFrame(4);
  zorn::NoteInputSampled(1'000'000, 2);
  zorn::NoteInputSampled(3'000'000, 3);
  zorn::PaintTimes times;
  times.sleptNs = 12'400'000;
  times.loopCpuNs = 30'000;
  times.takeCpuNs = 4'000;
  times.drawCpuNs = 1'800'600;
  times.drawNs = 9'000'000;
  times.overlayCpuNs = 70'000;
  times.swapCpuNs = 65'000;
  times.swapNs = 1'500'000;
  times.endNs = 25'000'000;
  times.shownGame = 3;
  times.newFrame = true;
  zorn::NoteGameFrameShown(3, times.endNs);
  WritePaintTime(nullptr, &times);
  times.shownGame = -1;
  times.newFrame = false;
  WritePaintTime(nullptr, &times);
  EndTestFrame(4);
  std::ifstream in(paints);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_NE(line.find(" shown=3 new=1 end=25000000 slept_us=12400 loop_us=30 take_us=4 draw_us=1801 "
                      "draw_wall_us=9000 overlay_us=70 swap_us=65 swap_wall_us=1500 lag_us=24000,22000"),
            std::string::npos)
      << line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_NE(line.find(" shown=- new=0 "), std::string::npos) << line;
  EXPECT_EQ(line.find("lag_us="), std::string::npos) << line;
}

// Screenshots: the frame list's faults are named, the two variables go
// together, and each frame asked for is answered once, by the first picture
// that shows it or a later frame.
TEST_F(TestFrames, ScreenshotsAreDueOnceWhenThePictureShowsTheirFrame) {
  struct Bad {
    const char* list;
    const char* fault;
  };
  const Bad bad[] = {
      {"", "the frame \"\" is not a number"},      {"10,,20", "the frame \"\" is not a number"},
      {"10,x", "the frame \"x\" is not a number"}, {"20,10", "frame 10 comes after frame 20"},
      {"10,10", "frame 10 comes after frame 10"},  {"-5", "the frame \"-5\" is not a number"},
  };
  for (const Bad& b : bad) {
    std::vector<uint64_t> frames;
    std::string error;
    EXPECT_FALSE(ParseScreenshotFrames(b.list, &frames, &error)) << b.list;
    EXPECT_EQ(error, b.fault) << b.list;
  }
  setenv(kScreenshotFramesVariable, "5,9", 1);
  EXPECT_EQ(ArmTestFacilitiesFromEnvironment(),
            std::string(kScreenshotDirVariable) + " and " + kScreenshotFramesVariable + " go together");
  const std::filesystem::path shots = dir_ / "shots";
  setenv(kScreenshotDirVariable, shots.c_str(), 1);
  setenv(kScreenshotFramesVariable, "5,x", 1);
  EXPECT_EQ(ArmTestFacilitiesFromEnvironment(),
            std::string(kScreenshotFramesVariable) + "=5,x: the frame \"x\" is not a number");
  setenv(kScreenshotFramesVariable, "5,9,30", 1);
  ASSERT_EQ(ArmTestFacilitiesFromEnvironment(), "");
  EXPECT_TRUE(std::filesystem::is_directory(shots));
  EXPECT_TRUE(ScreenshotsWanted());
  EXPECT_TRUE(TakeDueScreenshots(4).empty());
  EXPECT_EQ(TakeDueScreenshots(5), std::vector<std::string>{(shots / "frame-000005.png").string()});
  EXPECT_TRUE(TakeDueScreenshots(5).empty());
  // A picture that shows a later frame answers every frame it passed.
  EXPECT_EQ(TakeDueScreenshots(40), (std::vector<std::string>{(shots / "frame-000009.png").string(),
                                                              (shots / "frame-000030.png").string()}));
  EXPECT_FALSE(ScreenshotsWanted());
  EXPECT_FALSE(CurrentTestFrame().has_value());
  BeginTestFrame(17);
  EXPECT_EQ(CurrentTestFrame(), std::optional<uint64_t>(17));
}

TEST_F(TestFrames, TheFixedClockMovesOneRefreshPerFrame) {
  setenv(kTestClockVariable, "fixed", 1);
  ASSERT_EQ(ArmTestFacilitiesFromEnvironment(), "");
  EXPECT_TRUE(FixedClockArmed());
  LARGE_INTEGER frequency, counter;
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  SYSTEMTIME t;
  struct Case {
    uint64_t frame;
    uint32_t ticks;
    WORD year, month, day, weekday, hour, minute, second, ms;
  };
  // Frame 0 is the start date; 60 frames are a second; half a day of
  // frames passes midnight into Saturday; a month's worth the month's end.
  const std::vector<Case> cases = {
      {0, 0, kFixedClockStartYear, kFixedClockStartMonth, kFixedClockStartDay, kFixedClockStartDayOfWeek,
       kFixedClockStartHour, 0, 0, 0},
      {1, 16, 2012, 6, 15, 5, 12, 0, 0, 16},
      {61, 1016, 2012, 6, 15, 5, 12, 0, 1, 16},
      {60ull * 3600 * 12 + 90, 43201500, 2012, 6, 16, 6, 0, 0, 1, 500},
      {60ull * 86400 * 16, 1382400000u, 2012, 7, 1, 0, 12, 0, 0, 0},
  };
  for (const Case& c : cases) {
    BeginTestFrame(c.frame);
    ASSERT_TRUE(QueryPerformanceCounter(&counter));
    EXPECT_EQ(uint64_t(counter.QuadPart), c.frame * uint64_t(frequency.QuadPart) / kFixedClockRefreshHz);
    EXPECT_EQ(GetTickCount(), c.ticks) << c.frame;
    for (bool local : {false, true}) {
      if (local)
        GetLocalTime(&t);
      else
        GetSystemTime(&t);
      EXPECT_EQ(t.wYear, c.year) << c.frame;
      EXPECT_EQ(t.wMonth, c.month) << c.frame;
      EXPECT_EQ(t.wDay, c.day) << c.frame;
      EXPECT_EQ(t.wDayOfWeek, c.weekday) << c.frame;
      EXPECT_EQ(t.wHour, c.hour) << c.frame;
      EXPECT_EQ(t.wMinute, c.minute) << c.frame;
      EXPECT_EQ(t.wSecond, c.second) << c.frame;
      EXPECT_EQ(t.wMilliseconds, c.ms) << c.frame;
    }
  }
  SetClockSource(nullptr);
  EXPECT_FALSE(FixedClockArmed());
}

}  // namespace
