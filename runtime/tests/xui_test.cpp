/*
 * Drives the system screens, the profile reads and the handle calls through the title's own
 * functions, and checks return codes, overlapped states and notifications. Nothing here depends on
 * a clock: a screen or a read moves on only when it is polled, so a test sets a script or a pad,
 * opens the screen, then counts polls. Pads, screens, settings and armed errors are state shared
 * by the whole process, which is why the fixture resets them on both sides of a test. Reading a
 * notification is itself a poll, so where a test reads its listener matters as much as what it
 * reads.
 */
#include "runtime/xapi/xui.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/runtime_flags.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xinput.h"
#include "runtime/xapi/xnotify.h"
#include "runtime/xapi/xprofile.h"
#include "runtime/xapi/xtest_frames.h"

namespace {

using namespace zorn::xapi;

// The resets run before and after each test, because a pad left held, a box left open or an error
// left armed would change the next test's first call. The listener has to exist before a screen
// opens, as the tests read the opening and closing notices from its queue.
class SystemUi : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetInputForTests();
    ResetSystemUiForTests();
    ResetConfigForTests();
    ResetProfileSettingsForTests();
    ClearInjectedErrors();
    listener_ = XNotifyCreateListener(XNOTIFY_SYSTEM);
  }
  void TearDown() override {
    CloseHandle(listener_);
    ResetTestFramesForTests();
    ResetSystemUiForTests();
    ResetInputForTests();
    ResetConfigForTests();
    ResetProfileSettingsForTests();
    ClearInjectedErrors();
  }
  // The XN_SYS_UI parameters queued on the test's listener, oldest first.
  std::vector<uintptr_t> UiNotifications() {
    std::vector<uintptr_t> out;
    DWORD id = 0;
    uintptr_t param = 0;
    // Both conditions are needed. The count comes first because a read polls the screens, so
    // reading an empty queue could move on or close a screen under test. The read's own answer
    // ends the loop when what is still queued has another id, such as a sign-in change, which
    // keeps the count above 0.
    while (PendingNotificationCount(listener_) > 0 && XNotifyGetNext(listener_, XN_SYS_UI, &id, &param)) {
      out.push_back(param);
    }
    return out;
  }
  HANDLE listener_ = nullptr;
};

TEST_F(SystemUi, SigninScreenShowsClosesAfterItsPollsAndSignsTheScriptedUserIn) {
  // The script is polls, then user: the screen closes on the third poll and signs user 2 in. Two
  // polls must leave it open and user 2 signed out.
  SetSigninScript({3, 2});
  EXPECT_EQ(XShowSigninUI(1, 1), ERROR_SUCCESS);
  EXPECT_EQ(SigninScreenCount(), 1);
  EXPECT_TRUE(SystemUiOpen());
  PollSystemUi();
  PollSystemUi();
  EXPECT_TRUE(SystemUiOpen());
  EXPECT_EQ(XamUserGetSigninState(2), eXUserSigninState_NotSignedIn);
  PollSystemUi();
  EXPECT_FALSE(SystemUiOpen());
  EXPECT_EQ(XamUserGetSigninState(2), eXUserSigninState_SignedInLocally);
  EXPECT_EQ(XUserGetSigninState(2), XamUserGetSigninState(2));  // one table
  // One pair for one screen: 1 when it opened, 0 when it closed.
  EXPECT_EQ(UiNotifications(), (std::vector<uintptr_t>{1, 0}));
}

TEST_F(SystemUi, SigninFailureIsInjectableAndOpensNothing) {
  // The last argument arms the error for two calls. The two names share that count, so one call of
  // each uses it up and the third call opens the screen. The refused calls leave the screen count
  // at 0.
  InjectError("XShowSigninUI", ERROR_FUNCTION_FAILED, 2);
  EXPECT_EQ(XamShowSigninUI(1, 1), ERROR_FUNCTION_FAILED);
  EXPECT_EQ(XShowSigninUI(1, 1), ERROR_FUNCTION_FAILED);
  EXPECT_FALSE(SystemUiOpen());
  EXPECT_EQ(SigninScreenCount(), 0);
  EXPECT_EQ(XShowSigninUI(1, 1), ERROR_SUCCESS);
  EXPECT_EQ(SigninScreenCount(), 1);
}

TEST_F(SystemUi, MessageBoxRecordsItsTextsAndIsPendingUntilItsScriptedButton) {
  const WCHAR title[] = u"Title";
  const WCHAR text[] = u"Caf\u00e9 \u20ac";
  const WCHAR yes[] = u"Yes";
  const WCHAR no[] = u"No";
  const WCHAR* buttons[] = {yes, no};
  // An answer is the button, then the polls until the box closes. {1, 2} stays pending through the
  // first poll and gives button 1 on the second. Button -1 stands for a cancel: the title reads
  // 0xFFFFFFFF as the button and ERROR_CANCELLED as the result.
  struct Case {
    MessageBoxAnswer answer;
    bool scripted;
    DWORD pressed;
    DWORD internal;
  } cases[] = {
      {{0, 1}, true, 0, ERROR_SUCCESS},
      {{1, 2}, true, 1, ERROR_SUCCESS},
      {{-1, 1}, true, 0xFFFFFFFFu, ERROR_CANCELLED},
  };
  for (const Case& c : cases) {
    ResetSystemUiForTests();
    if (c.scripted) QueueMessageBoxAnswer(c.answer);
    MESSAGEBOX_RESULT result{};
    // 77 is no button of this box, so finding it later proves that the result is not written while
    // the box is pending.
    result.dwButtonPressed = 77;
    OVERLAPPED overlapped{};
    EXPECT_EQ(XShowMessageBoxUI(3, title, text, 2, buttons, 0, XMB_WARNINGICON, &result, &overlapped),
              ERROR_IO_PENDING);
    // Runs one poll fewer than the box needs: not at all for closeAfterPolls 1, once for 2. The
    // poll after the loop is the one that must close it.
    for (int poll = 1; poll < c.answer.closeAfterPolls; ++poll) {
      EXPECT_EQ(overlapped.Internal, ERROR_IO_PENDING);
      PollSystemUi();
    }
    EXPECT_EQ(overlapped.Internal, ERROR_IO_PENDING);
    EXPECT_EQ(result.dwButtonPressed, 77u);
    PollSystemUi();
    EXPECT_EQ(overlapped.Internal, c.internal);
    EXPECT_EQ(result.dwButtonPressed, c.pressed);
    const auto records = RecordedMessageBoxes();
    // The reset at the top of the loop empties the records, so each case finds its own box alone.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].userIndex, 3u);
    EXPECT_EQ(records[0].title, "Title");
    // The title's UTF-16 texts are recorded as UTF-8: U+00E9 becomes C3 A9 and U+20AC becomes E2
    // 82 AC.
    EXPECT_EQ(records[0].text, "Caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(records[0].buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(records[0].flags, XMB_WARNINGICON);
  }
  // Three boxes with an opening and a closing notice each. The reset between cases does not empty
  // the listener's queue, so they add up.
  EXPECT_EQ(UiNotifications().size(), 6u);
}

// Pad `user` holds `buttons`, then the system interface is polled once.
void HoldAndPoll(uint32_t user, WORD buttons) {
  XINPUT_GAMEPAD pad;
  pad.wButtons = buttons;
  SetScriptedPad(user, pad);
  PollSystemUi();
}

// A press: held for one poll, released for the next.
void Press(uint32_t user, WORD buttons) {
  // The release makes the next press of the same button a new one. Without it, the three
  // DPAD_RIGHT presses in the table below would be one long hold.
  HoldAndPoll(user, buttons);
  HoldAndPoll(user, 0);
}

TEST_F(SystemUi, UnscriptedMessageBoxWaitsForThePlayersPressOnItsUsersPad) {
  const WCHAR yes[] = u"Yes";
  const WCHAR no[] = u"No";
  const WCHAR maybe[] = u"Maybe";
  const WCHAR* buttons[] = {yes, no, maybe};
  // The focus stops at either end and does not wrap. From 0, three rights go to 1, then 2, then
  // stay at 2, so A answers 2. From 1, up goes to 0 and left stays there, so A answers 0. B
  // cancels whatever the focus is.
  struct Case {
    const char* what;
    DWORD focusButton;
    std::vector<WORD> presses;
    DWORD pressed;
    DWORD internal;
  } cases[] = {
      {"A on the first focus", 0, {XINPUT_GAMEPAD_A}, 0, ERROR_SUCCESS},
      {"down then A", 0, {XINPUT_GAMEPAD_DPAD_DOWN, XINPUT_GAMEPAD_A}, 1, ERROR_SUCCESS},
      {"right twice, past the last, then A",
       0,
       {XINPUT_GAMEPAD_DPAD_RIGHT, XINPUT_GAMEPAD_DPAD_RIGHT, XINPUT_GAMEPAD_DPAD_RIGHT, XINPUT_GAMEPAD_A},
       2,
       ERROR_SUCCESS},
      {"up past the first, then A",
       1,
       {XINPUT_GAMEPAD_DPAD_UP, XINPUT_GAMEPAD_DPAD_LEFT, XINPUT_GAMEPAD_A},
       0,
       ERROR_SUCCESS},
      {"focus given by the caller", 2, {XINPUT_GAMEPAD_A}, 2, ERROR_SUCCESS},
      {"B cancels", 1, {XINPUT_GAMEPAD_B}, 0xFFFFFFFFu, ERROR_CANCELLED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetSystemUiForTests();
    ResetInputForTests();
    // Pad 2 is seen idle before the box opens, so no button of it counts as already held.
    HoldAndPoll(2, 0);
    MESSAGEBOX_RESULT result{};
    result.dwButtonPressed = 77;
    OVERLAPPED overlapped{};
    ASSERT_EQ(XShowMessageBoxUI(2, yes, yes, 3, buttons, c.focusButton, 0, &result, &overlapped),
              ERROR_IO_PENDING);
    // Time alone closes nothing, nor a press on another user's pad.
    for (int poll = 0; poll < 50; ++poll) PollSystemUi();
    // The box belongs to user 2, so an A on pad 0 must leave it pending.
    Press(0, XINPUT_GAMEPAD_A);
    EXPECT_EQ(overlapped.Internal, ERROR_IO_PENDING);
    // The check ahead of each press shows that the moves alone close nothing and that the last
    // press is the one that answers.
    for (size_t i = 0; i < c.presses.size(); ++i) {
      EXPECT_EQ(overlapped.Internal, ERROR_IO_PENDING) << "before press " << i;
      Press(2, c.presses[i]);
    }
    EXPECT_EQ(overlapped.Internal, c.internal);
    EXPECT_EQ(result.dwButtonPressed, c.pressed);
    EXPECT_FALSE(SystemUiOpen());
  }
}

TEST_F(SystemUi, AButtonHeldWhenTheBoxOpensCountsOnlyOnceReleasedAndPressedAgain) {
  const WCHAR ok[] = u"OK";
  const WCHAR* buttons[] = {ok};
  MESSAGEBOX_RESULT result{};
  OVERLAPPED overlapped{};
  // A is already down before the box opens, as when the press that led the title to open the box
  // has not ended yet.
  HoldAndPoll(0, XINPUT_GAMEPAD_A);
  ASSERT_EQ(XShowMessageBoxUI(0, ok, ok, 1, buttons, 0, 0, &result, &overlapped), ERROR_IO_PENDING);
  for (int poll = 0; poll < 5; ++poll) HoldAndPoll(0, XINPUT_GAMEPAD_A);
  EXPECT_EQ(overlapped.Internal, ERROR_IO_PENDING);
  HoldAndPoll(0, 0);
  EXPECT_EQ(overlapped.Internal, ERROR_IO_PENDING);
  // The box closes on the poll that sees the button go down; it does not wait for the release.
  HoldAndPoll(0, XINPUT_GAMEPAD_A);
  EXPECT_EQ(overlapped.Internal, ERROR_SUCCESS);
  EXPECT_EQ(result.dwButtonPressed, 0u);
}

// A pad script's "box A" waits for the player's box, not for one the test
// answers: its press comes on the frame after the player's box opened and
// answers it.
TEST_F(SystemUi, APadScriptsBoxLineAnswersThePlayersBoxOnTheFrameAfterItOpens) {
  const WCHAR ok[] = u"OK";
  const WCHAR* buttons[] = {ok};
  std::vector<PadScriptEntry> entries;
  std::string error;
  // The script has one press to give. If the box at frame 2 took it, none would be left for the
  // box at frame 6 and answeredAt would stay -1.
  ASSERT_TRUE(ParsePadScript("box A\n", &entries, &error)) << error;
  ArmPadScript(std::move(entries));
  MESSAGEBOX_RESULT scripted{};
  OVERLAPPED scriptedOverlapped{};
  MESSAGEBOX_RESULT result{};
  OVERLAPPED overlapped{};
  int answeredAt = -1;
  for (int frame = 0; frame < 12; ++frame) {
    BeginTestFrame(uint64_t(frame));
    if (frame == 2) {
      // Button 0 after one poll: this box has its answer queued before it opens, so the script
      // must pass it over.
      QueueMessageBoxAnswer(MessageBoxAnswer{0, 1});
      ASSERT_EQ(XShowMessageBoxUI(0, ok, ok, 1, buttons, 0, 0, &scripted, &scriptedOverlapped),
                ERROR_IO_PENDING);
    }
    if (frame == 6) {
      ASSERT_EQ(XShowMessageBoxUI(0, ok, ok, 1, buttons, 0, 0, &result, &overlapped), ERROR_IO_PENDING);
    }
    // The poll comes after the opening in the same frame, so frame 6 polls the new box once
    // without a press. The press arrives in frame 7.
    PollSystemUi();
    // The frame test is needed because a zeroed OVERLAPPED already reads as ERROR_SUCCESS before
    // the box opens. The test of answeredAt keeps the first frame that saw the answer.
    if (frame >= 6 && overlapped.Internal == ERROR_SUCCESS && answeredAt < 0) answeredAt = frame;
    EndTestFrame(uint64_t(frame));
  }
  EXPECT_EQ(answeredAt, 7);
  EXPECT_EQ(result.dwButtonPressed, 0u);
}

TEST_F(SystemUi, ThePlayersBoxTakesThePadsFromTheTitleAndTheClosingPressStaysItsOwn) {
  const WCHAR ok[] = u"OK";
  const WCHAR* buttons[] = {ok};
  MESSAGEBOX_RESULT result{};
  OVERLAPPED overlapped{};
  XINPUT_GAMEPAD held;
  // Pad 1 is not the box user's pad. It holds a button and a stick so the test can show that the
  // box takes the other pads too, and what comes back afterwards.
  held.wButtons = XINPUT_GAMEPAD_DPAD_UP;
  held.sThumbLX = 1000;
  SetScriptedPad(1, held);
  XINPUT_STATE state;
  ASSERT_EQ(XamInputGetState(1, &state), ERROR_SUCCESS);
  EXPECT_EQ(state.Gamepad.wButtons, XINPUT_GAMEPAD_DPAD_UP);
  ASSERT_EQ(XShowMessageBoxUI(0, ok, ok, 1, buttons, 0, 0, &result, &overlapped), ERROR_IO_PENDING);
  // While it is up every pad reads idle, though still connected.
  ASSERT_EQ(XamInputGetState(1, &state), ERROR_SUCCESS);
  EXPECT_EQ(state.Gamepad.wButtons, 0u);
  EXPECT_EQ(state.Gamepad.sThumbLX, 0);
  HoldAndPoll(0, 0);
  // A answers the box while START merely happens to be down. Both are then held through the close
  // and must stay hidden from the title.
  HoldAndPoll(0, XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_START);
  ASSERT_EQ(overlapped.Internal, ERROR_SUCCESS);
  // The title never sees the A that closed the box, nor the buttons held
  // through it, until they are released; what is pressed anew it sees.
  ASSERT_EQ(XamInputGetState(0, &state), ERROR_SUCCESS);
  EXPECT_EQ(state.Gamepad.wButtons, 0u);
  ASSERT_EQ(XamInputGetState(1, &state), ERROR_SUCCESS);
  EXPECT_EQ(state.Gamepad.wButtons, 0u);
  // The stick is back at once, while DPAD_UP, held through the close, still reads as released:
  // what is held back after the close is buttons, not stick positions.
  EXPECT_EQ(state.Gamepad.sThumbLX, 1000);
  XINPUT_GAMEPAD pad;
  pad.wButtons = XINPUT_GAMEPAD_START | XINPUT_GAMEPAD_B;
  SetScriptedPad(0, pad);
  ASSERT_EQ(XamInputGetState(0, &state), ERROR_SUCCESS);
  EXPECT_EQ(state.Gamepad.wButtons, XINPUT_GAMEPAD_B);  // START was held through the close
  // With everything let go and the title having read that, the next A is an ordinary press, even
  // though A is the button that closed the box.
  SetScriptedPad(0, XINPUT_GAMEPAD{});
  ASSERT_EQ(XamInputGetState(0, &state), ERROR_SUCCESS);
  pad.wButtons = XINPUT_GAMEPAD_A;
  SetScriptedPad(0, pad);
  ASSERT_EQ(XamInputGetState(0, &state), ERROR_SUCCESS);
  EXPECT_EQ(state.Gamepad.wButtons, XINPUT_GAMEPAD_A);
}

TEST_F(SystemUi, TheWindowSeesThePlayersBoxAndAClickChoosesAtTheNextPoll) {
  const WCHAR title[] = u"Question";
  const WCHAR text[] = u"Save?";
  const WCHAR yes[] = u"Yes";
  const WCHAR no[] = u"No";
  const WCHAR* buttons[] = {yes, no};
  MESSAGEBOX_RESULT result{};
  OVERLAPPED overlapped{};
  EXPECT_FALSE(PlayersMessageBox().has_value());
  // A box with a queued answer is the script's, not the player's.
  QueueMessageBoxAnswer({1, 5});
  MESSAGEBOX_RESULT scriptedResult{};
  OVERLAPPED scriptedOverlapped{};
  ASSERT_EQ(XShowMessageBoxUI(0, title, text, 2, buttons, 0, 0, &scriptedResult, &scriptedOverlapped),
            ERROR_IO_PENDING);
  // The scripted box is open at this point, yet the window gets no view of it.
  EXPECT_FALSE(PlayersMessageBox().has_value());
  ASSERT_EQ(XShowMessageBoxUI(0, title, text, 2, buttons, 0, XMB_ALERTICON, &result, &overlapped),
            ERROR_IO_PENDING);
  PollSystemUi();
  // Moves the focus from button 0 to button 1, which the view below must report.
  Press(0, XINPUT_GAMEPAD_DPAD_DOWN);
  const std::optional<MessageBoxView> view = PlayersMessageBox();
  ASSERT_TRUE(view.has_value());
  // Serials count the scripted boxes too: that one took 1, so the player's box is 2.
  EXPECT_EQ(view->serial, 2u);
  EXPECT_EQ(view->title, "Question");
  EXPECT_EQ(view->text, "Save?");
  EXPECT_EQ(view->buttons, (std::vector<std::string>{"Yes", "No"}));
  EXPECT_EQ(view->focus, 1);
  EXPECT_EQ(view->flags, XMB_ALERTICON);
  // Three refusals: button 2 of a box with buttons 0 and 1, the serial of the scripted box, and a
  // serial that no box has yet. None of them may answer the open box.
  EXPECT_FALSE(ChooseMessageBoxButton(view->serial, 2));
  EXPECT_FALSE(ChooseMessageBoxButton(1, 0));
  EXPECT_FALSE(ChooseMessageBoxButton(view->serial + 1, 0));
  // The click names button 0 although the focus is on 1, so the answer comes from the click. It is
  // only noted here; the overlapped stays pending until the next poll applies it.
  ASSERT_TRUE(ChooseMessageBoxButton(view->serial, 0));
  EXPECT_EQ(overlapped.Internal, ERROR_IO_PENDING);
  PollSystemUi();
  EXPECT_EQ(overlapped.Internal, ERROR_SUCCESS);
  EXPECT_EQ(result.dwButtonPressed, 0u);
  EXPECT_FALSE(PlayersMessageBox().has_value());
}

TEST_F(SystemUi, MessageBoxBusyAnswerIsInjectableAndBadArgumentsAreRefused) {
  const WCHAR ok[] = u"OK";
  const WCHAR* buttons[] = {ok};
  MESSAGEBOX_RESULT result{};
  OVERLAPPED overlapped{};
  // Both names answer an error armed under the title's name.
  InjectError("XShowMessageBoxUI", ERROR_SYSTEM_UI_BUSY);
  EXPECT_EQ(XamShowMessageBoxUI(0, ok, ok, 1, buttons, 0, 0, &result, &overlapped), ERROR_SYSTEM_UI_BUSY);
  // A call refused by the armed error leaves no record, as no box was shown.
  EXPECT_TRUE(RecordedMessageBoxes().empty());
  // Counts 0 and 4 lie on either side of the accepted 1 to 3. The array holds a single text, so a
  // count of 4 must be refused before the texts are read.
  EXPECT_EQ(XShowMessageBoxUI(0, ok, ok, 0, buttons, 0, 0, &result, &overlapped), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(XShowMessageBoxUI(0, ok, ok, 4, buttons, 0, 0, &result, &overlapped), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(XShowMessageBoxUI(0, ok, ok, 1, buttons, 0, 0, nullptr, &overlapped), ERROR_INVALID_PARAMETER);
  // The same call with valid arguments opens a box, which shows that the armed error was used up
  // and the refusals left nothing open.
  EXPECT_EQ(XShowMessageBoxUI(0, ok, ok, 1, buttons, 0, 0, &result, &overlapped), ERROR_IO_PENDING);
}

// The achievements screen is the player's: up (and shown to the window)
// through any number of polls, holding the pads from the title, until its
// user's pad presses B or A; a button held as it opened counts once
// released and pressed again, and another user's press closes nothing.
TEST_F(SystemUi, TheAchievementsScreenStaysUpUntilItsPlayerClosesIt) {
  for (const WORD closing : {WORD(XINPUT_GAMEPAD_B), WORD(XINPUT_GAMEPAD_A)}) {
    SCOPED_TRACE(closing);
    ResetSystemUiForTests();
    ResetInputForTests();
    // The values are dropped on purpose: emptying the queue lets the last check of the loop see
    // just this case's 1 and 0.
    UiNotifications();
    // B is down before the screen opens, so the 50 polls below, with B still held, must not close
    // it.
    HoldAndPoll(1, XINPUT_GAMEPAD_B);
    ASSERT_EQ(XamShowAchievementsUI(1, 0), ERROR_SUCCESS);
    const std::optional<SystemScreenView> shown = PlayersSystemScreen();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->call, "XamShowAchievementsUI");
    EXPECT_EQ(shown->userIndex, 1u);
    XINPUT_STATE state;
    ASSERT_EQ(XamInputGetState(1, &state), ERROR_SUCCESS);
    EXPECT_EQ(state.Gamepad.wButtons, 0u);  // the title's pads read idle
    for (int poll = 0; poll < 50; ++poll) HoldAndPoll(1, XINPUT_GAMEPAD_B);
    Press(0, closing);
    EXPECT_TRUE(SystemUiOpen());
    // The release on its own closes nothing; it makes the next press count.
    HoldAndPoll(1, 0);
    EXPECT_TRUE(SystemUiOpen());
    Press(1, closing);
    EXPECT_FALSE(SystemUiOpen());
    EXPECT_FALSE(PlayersSystemScreen().has_value());
    EXPECT_EQ(UiNotifications(), (std::vector<uintptr_t>{1, 0}));
  }
  // The other screens still close after their polls.
  ASSERT_EQ(XamShowFriendsUI(0), ERROR_SUCCESS);
  // The friends screen is not offered to the window as the player's, and one poll closes it when
  // no other number of polls was set.
  EXPECT_FALSE(PlayersSystemScreen().has_value());
  PollSystemUi();
  EXPECT_FALSE(SystemUiOpen());
}

TEST_F(SystemUi, ReadingNotificationsPollsTheScreens) {
  // Closes after one poll, and -1 signs nobody in.
  SetSigninScript({1, -1});
  ASSERT_EQ(XShowSigninUI(1, 1), ERROR_SUCCESS);
  DWORD id = 0;
  // 9 is neither notice's value, so the read has to write the parameter to pass.
  uintptr_t param = 9;
  // The read polls first: the screen closes and both notifications are queued.
  ASSERT_TRUE(XNotifyGetNext(listener_, XN_SYS_UI, &id, &param));
  EXPECT_EQ(param, 1u);
  ASSERT_TRUE(XNotifyGetNext(listener_, XN_SYS_UI, &id, &param));
  EXPECT_EQ(param, 0u);
  EXPECT_EQ(XUserGetSigninState(1), eXUserSigninState_NotSignedIn);
}

TEST_F(SystemUi, CloseHandleFailureIsInjectableAndKeepsTheHandle) {
  // A handle of the test's own, so the fixture's listener stays open for TearDown.
  HANDLE h = XNotifyCreateListener(XNOTIFY_SYSTEM);
  InjectError("CloseHandle", ERROR_INVALID_PARAMETER);
  // The armed error fails one close and leaves the handle open, so the second close succeeds. The
  // third finds no such handle and sets a different last error.
  EXPECT_EQ(CloseHandle(h), FALSE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(CloseHandle(h), TRUE);
  EXPECT_EQ(CloseHandle(h), FALSE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(SystemUi, ProfileReadSizesTheBlockAndAnswersHeldAndMissingSettings) {
  SetProfileSettingInt(0, 0x10040003, 1);
  StoredProfileSetting name;
  name.settingId = 0x10040021;
  name.type = XUSER_DATA_TYPE_UNICODE;
  name.text = u"Ab";
  SetProfileSetting(0, name);
  // The middle id is never stored. It must still get an entry of its own, in the order asked, with
  // the source None.
  const DWORD ids[] = {0x10040003, 0x10040015, 0x10040021};
  DWORD size = 0;
  // Without a results block the call only reports the bytes needed. That is more than the header
  // and three settings, because the text is stored in the block too.
  EXPECT_EQ(XamUserReadProfileSettings(0, 0, 3, ids, &size, nullptr, nullptr), ERROR_INSUFFICIENT_BUFFER);
  ASSERT_GT(size, sizeof(XUSER_READ_PROFILE_SETTING_RESULT) + 3 * sizeof(XUSER_PROFILE_SETTING));
  // 64-bit words keep the block aligned for the structures laid over it, and the extra word covers
  // the remainder of the division: 100 bytes would give 13 words, or 104 bytes.
  std::vector<uint64_t> block(size / 8 + 1);
  auto* results = reinterpret_cast<XUSER_READ_PROFILE_SETTING_RESULT*>(block.data());
  OVERLAPPED overlapped{};
  // With an overlapped the call answers ERROR_IO_PENDING even when the read is already complete;
  // the outcome is in the overlapped.
  EXPECT_EQ(XamUserReadProfileSettings(0, 0, 3, ids, &size, results, &overlapped), ERROR_IO_PENDING);
  EXPECT_EQ(overlapped.Internal, ERROR_SUCCESS);
  EXPECT_EQ(XGetOverlappedExtendedError(&overlapped), ERROR_SUCCESS);
  ASSERT_EQ(results->dwSettingsLen, 3u);
  EXPECT_EQ(results->pSettings[0].source, kProfileSettingSourceTitle);
  EXPECT_EQ(results->pSettings[0].data.nData, 1);
  EXPECT_EQ(results->pSettings[1].source, kProfileSettingSourceNone);
  EXPECT_EQ(results->pSettings[1].dwSettingId, ids[1]);
  ASSERT_EQ(results->pSettings[2].data.type, XUSER_DATA_TYPE_UNICODE);
  // The size is in bytes and includes the terminator: three UTF-16 units of two bytes for "Ab".
  EXPECT_EQ(results->pSettings[2].data.string.cbData, 6u);
  EXPECT_EQ(std::u16string(results->pSettings[2].data.string.pwszData), u"Ab");

  // This failure lasts until it is switched off, unlike the armed error below, which one call uses
  // up. With no overlapped given, the fault is the return value itself.
  SetProfileReadFails(0, true);
  EXPECT_EQ(XamUserReadProfileSettings(0, 0, 3, ids, &size, results, nullptr), ERROR_FUNCTION_FAILED);
  SetProfileReadFails(0, false);
  InjectError("XamUserReadProfileSettings", ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(XamUserReadProfileSettings(0, 0, 3, ids, &size, results, nullptr), ERROR_NOT_ENOUGH_MEMORY);
  // User 1 is not signed in.
  EXPECT_EQ(XamUserReadProfileSettings(0, 1, 3, ids, &size, results, nullptr), ERROR_NOT_FOUND);
  EXPECT_EQ(ProfileReadCount(), 2);
}

TEST_F(SystemUi, TheFirstProfileReadsTheFlagCountsFailAndTheNextSucceed) {
  const int32_t before = FLAGS_profile_read_fails_storage_();
  FLAGS_profile_read_fails_storage_() = 2;
  // Follows the write of the flag so that the count of failing reads starts from 2. The same order
  // at the end puts back the earlier value.
  ResetProfileSettingsForTests();
  const DWORD ids[] = {0x10040003};
  std::vector<uint64_t> block(64);
  DWORD size = DWORD(block.size() * 8);
  auto* results = reinterpret_cast<XUSER_READ_PROFILE_SETTING_RESULT*>(block.data());
  // A size query reads nothing and is not counted.
  DWORD asked = 0;
  EXPECT_EQ(XamUserReadProfileSettings(0, 0, 1, ids, &asked, nullptr, nullptr), ERROR_INSUFFICIENT_BUFFER);
  // With the flag at 2, the first two reads fail and the third succeeds. The call itself answers
  // ERROR_IO_PENDING each time, so a title sees the failure only in the overlapped.
  for (DWORD expected : {DWORD(ERROR_FUNCTION_FAILED), DWORD(ERROR_FUNCTION_FAILED), DWORD(ERROR_SUCCESS)}) {
    OVERLAPPED overlapped{};
    EXPECT_EQ(XamUserReadProfileSettings(0, 0, 1, ids, &size, results, &overlapped), ERROR_IO_PENDING);
    EXPECT_EQ(overlapped.Internal, expected);
  }
  FLAGS_profile_read_fails_storage_() = before;
  ResetProfileSettingsForTests();
}

TEST_F(SystemUi, ProfileReadStaysPendingForTheScriptedPollsAndCanBeCancelled) {
  SetProfileReadPendingPolls(2);
  const DWORD ids[] = {0x10040003};
  std::vector<uint64_t> block(64);
  DWORD size = DWORD(block.size() * 8);
  auto* results = reinterpret_cast<XUSER_READ_PROFILE_SETTING_RESULT*>(block.data());
  OVERLAPPED overlapped{};
  ASSERT_EQ(XamUserReadProfileSettings(0, 0, 1, ids, &size, results, &overlapped), ERROR_IO_PENDING);
  EXPECT_EQ(overlapped.Internal, ERROR_IO_PENDING);
  // While the read is pending the two places differ: Internal holds ERROR_IO_PENDING, the extended
  // error is ERROR_IO_INCOMPLETE.
  EXPECT_EQ(XGetOverlappedExtendedError(&overlapped), ERROR_IO_INCOMPLETE);
  PollProfileReads();
  EXPECT_EQ(overlapped.Internal, ERROR_IO_PENDING);
  PollProfileReads();
  EXPECT_EQ(overlapped.Internal, ERROR_SUCCESS);
  // A completed read is no longer there to cancel.
  EXPECT_EQ(XCancelOverlapped(&overlapped), ERROR_NOT_FOUND);

  OVERLAPPED second{};
  ASSERT_EQ(XamUserReadProfileSettings(0, 0, 1, ids, &size, results, &second), ERROR_IO_PENDING);
  EXPECT_EQ(XCancelOverlapped(&second), ERROR_SUCCESS);
  // As many polls as would have completed the read. They must not replace ERROR_CANCELLED with a
  // success.
  PollProfileReads();
  PollProfileReads();
  EXPECT_EQ(second.Internal, ERROR_CANCELLED);
}

}  // namespace
