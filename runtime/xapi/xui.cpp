/*
 * Stands in for the console's system screens: sign-in, message boxes, the device selector,
 * information pages and party calls. An opening call records the screen in gUi, posts XN_SYS_UI
 * with 1 and returns without waiting. PollSystemUi must then be called repeatedly: it counts down
 * scripted screens, gives the player's pad presses to the others, and reports results through the
 * caller's OVERLAPPED, a callback or the sign-in state. gUiMutex guards gUi, and the pads,
 * notifications and callbacks are handled outside it.
 */
#include "runtime/xapi/xui.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "runtime/logging.h"
#include "runtime/xapi/xachievement.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xinput.h"
#include "runtime/xapi/xnotify.h"
#include "runtime/xapi/xonline.h"
#include "runtime/xapi/xsession_broker.h"
#include "runtime/xapi/xtest_events.h"
#include "runtime/xapi/xtest_frames.h"

namespace {

// A sign-in screen that is up. PollSystemUi lowers pollsLeft and closes the screen at 0; a
// negative signInUser closes it without signing anybody in.
struct OpenSignin {
  int pollsLeft;
  int signInUser;
  DWORD state;  // the state the user signs in with
};

// A friends, gamer card, player review or achievements screen. The
// achievements screen is the player's: it stays up until its user's pad
// presses B or A (buttons held as it opened count once released), drawn in
// the window (PlayersSystemScreen); the others are up for a number of polls.
struct OpenScreen {
  // Counted down only when player is false; a player's screen waits for a press instead.
  int pollsLeft = 1;
  bool player = false;
  uint64_t serial = 0;
  std::string call;
  DWORD padUser = 0;
  WORD held = 0;
};

// One type for three kinds of box. A game's message box has result and overlapped, the device
// selector has deviceOut and overlapped, and a console question has only answered. The pointers
// belong to the caller and must stay valid until the box is answered or cancelled.
struct OpenBox {
  int pollsLeft = 1;
  int button = 0;
  MESSAGEBOX_RESULT* result = nullptr;
  OVERLAPPED* overlapped = nullptr;
  bool scripted = false;  // answered by a queued answer, else by the player
  uint64_t serial = 0;
  DWORD padUser = 0;
  int buttonCount = 1;
  int focus = 0;
  WORD held = 0;           // the buttons down at the last read (at the opening first)
  int clicked = kNoClick;  // a button chosen in the window, taken at the next poll
  // Differs from -1, which is a real choice: the cancel.
  static constexpr int kNoClick = -2;
  // The device selector's screen: its texts (it keeps no box record) and
  // the device of each button, written to `deviceOut` when chosen.
  bool selector = false;
  zorn::xapi::MessageBoxRecord selectorRecord;
  // May be empty while the selector still shows one button, so a button's index has to be checked
  // against its size.
  std::vector<DWORD> deviceIds;
  DWORD* deviceOut = nullptr;
  // A question of the console's own: told its answer, writing no record.
  std::function<void(int)> answered;
};

// Everything the screens remember, open or closed. The records outlive their screens, and a box
// finds its record by serial, not by position.
struct UiState {
  zorn::xapi::SigninScript signinScript;
  std::deque<zorn::xapi::MessageBoxAnswer> answers;
  std::vector<OpenSignin> signins;
  std::vector<OpenBox> boxes;
  std::vector<zorn::xapi::MessageBoxRecord> records;
  // Starts at 1, so the 0 of an OpenBox not yet numbered matches no box.
  uint64_t nextBoxSerial = 1;
  int signinCount = 0;
  int screenPolls = 1;
  uint64_t nextScreenSerial = 1;
  std::vector<OpenScreen> screens;
  std::vector<zorn::xapi::SystemScreenRecord> screenRecords;
  bool partyInstalled = false;
  DWORD partyListStatus = ERROR_SUCCESS;
  std::vector<zorn::xapi::PartyMember> partyMembers;
  // The count reported to the caller, set apart from partyMembers, so the two may differ.
  uint32_t partyCount = 0;
  std::vector<zorn::xapi::PartyCallRecord> partyCalls;
};

// Not recursive: the helpers that read gUi without locking, such as PlayerBoxOpen, expect the
// caller to hold it.
std::mutex gUiMutex;
UiState gUi;

// The recorded copy of a wide text; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(const WCHAR* text) {
  std::string out;
  if (text == nullptr) return out;
  for (size_t i = 0; text[i] != 0; ++i) {
    uint32_t c = text[i];
    // Reading text[i + 1] stays within the string, as text[i] is not the terminator. The pair D83D
    // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (c >= 0xD800 && c < 0xDC00 && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

zorn::LogCategoryId UiLog() {
  static const zorn::LogCategoryId category = zorn::RegisterLogCategory("ui");
  return category;
}

// " at frame N" in a scripted run, where frames are counted.
std::string FrameNote() {
  const std::optional<uint64_t> frame = zorn::xapi::CurrentTestFrame();
  return frame ? LOGLINE_CONSOLE_AT_FRAME + std::to_string(*frame) : std::string();
}

// What a press does to the box the player answers: A takes the focused
// button, B cancels, the d-pad moves the focus. Answers the button chosen,
// -1 for a cancel, or nothing while the box stays up.
std::optional<int> TakePress(OpenBox& box, const std::optional<XINPUT_GAMEPAD>& pad) {
  // A choice made in the window goes before the pad.
  if (box.clicked != OpenBox::kNoClick) return box.clicked;
  const WORD now = pad ? pad->wButtons : WORD{0};
  // Only buttons that were up at the last read count. With A down at the opening, held and now
  // both have its bit and pressed is 0; A must be seen released once before it can answer. A
  // missing pad reads as no buttons down.
  const WORD pressed = now & WORD(~box.held);
  box.held = now;
  // Tested before the d-pad, so A takes the button that had the focus before this poll, and A wins
  // over B when both go down together.
  if ((pressed & XINPUT_GAMEPAD_A) != 0) return box.focus;
  if ((pressed & XINPUT_GAMEPAD_B) != 0) return -1;
  // The focus stops at the first and last button and does not wrap around.
  if ((pressed & (XINPUT_GAMEPAD_DPAD_UP | XINPUT_GAMEPAD_DPAD_LEFT)) != 0)
    box.focus = std::max(box.focus - 1, 0);
  if ((pressed & (XINPUT_GAMEPAD_DPAD_DOWN | XINPUT_GAMEPAD_DPAD_RIGHT)) != 0)
    box.focus = std::min(box.focus + 1, box.buttonCount - 1);
  return std::nullopt;
}

// Writes a closed box's outcome into the caller's memory. The caller holds gUiMutex.
void CloseBox(const OpenBox& box, int button) {
  // A question has no result or overlapped to write to; PollSystemUi calls its function after the
  // lock is released.
  if (box.answered) return;
  if (box.selector) {
    // Both a cancel (-1) and the lone button of a selector without devices (0, with deviceIds
    // empty) fail this test and end as ERROR_CANCELLED with device 0.
    const bool chosen = button >= 0 && size_t(button) < box.deviceIds.size();
    *box.deviceOut = chosen ? box.deviceIds[size_t(button)] : 0;
    box.overlapped->InternalHigh = 0;
    box.overlapped->Internal = chosen ? ERROR_SUCCESS : ERROR_CANCELLED;
    return;
  }
  // A cancel stores -1 as a DWORD, 0xFFFFFFFF, along with ERROR_CANCELLED.
  box.result->dwButtonPressed = DWORD(button);
  box.overlapped->InternalHigh = 0;
  box.overlapped->Internal = button >= 0 ? ERROR_SUCCESS : ERROR_CANCELLED;
}

// Counts device selectors and console questions too, since neither is scripted. Needs gUiMutex
// held.
bool PlayerBoxOpen() {
  return std::any_of(gUi.boxes.begin(), gUi.boxes.end(), [](const OpenBox& b) { return !b.scripted; });
}

bool PlayerScreenOpen() {
  return std::any_of(gUi.screens.begin(), gUi.screens.end(), [](const OpenScreen& s) { return s.player; });
}

// The screens the player closes: the achievements screen.
bool IsPlayersScreen(const char* name) { return std::string(name) == "XamShowAchievementsUI"; }

// Arguments and injected errors are checked first, so a failing call writes nothing to overlapped,
// keeps no record and posts nothing.
DWORD ShowMessageBox(DWORD userIndex, const WCHAR* title, const WCHAR* text, DWORD buttonCount,
                     const WCHAR* const* buttons, DWORD focusButton, DWORD flags, MESSAGEBOX_RESULT* result,
                     OVERLAPPED* overlapped) {
  if (result == nullptr || overlapped == nullptr || buttonCount == 0 || buttonCount > XMB_MAXBUTTONS ||
      buttons == nullptr) {
    return ERROR_INVALID_PARAMETER;
  }
  if (DWORD error = zorn::xapi::TakeInjectedError("XShowMessageBoxUI")) return error;
  zorn::xapi::MessageBoxRecord record;
  record.userIndex = userIndex;
  record.title = ToUtf8(title);
  record.text = ToUtf8(text);
  for (DWORD i = 0; i < buttonCount; ++i) record.buttons.push_back(ToUtf8(buttons[i]));
  record.focusButton = focusButton;
  record.flags = flags;
  overlapped->InternalHigh = 0;
  // Set before the box enters gUi: from then on a poll on another thread may complete it, and a
  // later write here would cover that answer.
  overlapped->Internal = ERROR_IO_PENDING;
  ZORN_LOG(UiLog(), spdlog::level::info,
           LOGLINE_MESSAGE_BOX_OPENED "{}: " LOGLINE_MESSAGE_BOX_SAYS({}, {}) " ({} buttons)", FrameNote(),
           record.title, record.text, buttonCount);
  bool holdsPads = false;
  // A user index outside the pads' range is answered from pad 0, while the record keeps the index
  // as given.
  const DWORD padUser = userIndex < zorn::xapi::kInputUsers ? userIndex : 0;
  // What the player holds as the box opens is no press on it.
  const std::optional<XINPUT_GAMEPAD> padAtOpen = zorn::xapi::ReadSystemPad(padUser);
  {
    std::lock_guard lock(gUiMutex);
    OpenBox box;
    box.result = result;
    box.overlapped = overlapped;
    box.held = padAtOpen ? padAtOpen->wButtons : WORD{0};
    // Queued answers go one to a box in the order they were queued. With none left the box is the
    // player's.
    if (!gUi.answers.empty()) {
      box.scripted = true;
      // At least one poll: a script value of 0 or less closes the box at the next PollSystemUi, as
      // 1 does.
      box.pollsLeft = std::max(gUi.answers.front().closeAfterPolls, 1);
      box.button = gUi.answers.front().button;
      gUi.answers.pop_front();
    }
    box.serial = gUi.nextBoxSerial++;
    box.padUser = padUser;
    box.buttonCount = int(buttonCount);
    // A focus beyond the last button falls back to the first, so box.focus is a valid index from
    // the start.
    box.focus = focusButton < buttonCount ? int(focusButton) : 0;
    record.serial = box.serial;
    gUi.records.push_back(std::move(record));
    gUi.boxes.push_back(box);
    holdsPads = !box.scripted;
  }
  // A scripted box leaves the pads with the game, as it takes no presses.
  if (holdsPads) zorn::xapi::SetPadsHeldBySystemUi(true);
  // A box the player answers is one a pad script can wait for.
  if (holdsPads) zorn::xapi::NoteTestEvent(zorn::xapi::TestEvent::kBoxOpened);
  zorn::xapi::PostNotification(XN_SYS_UI, 1);
  return ERROR_IO_PENDING;
}

// The script is copied into the screen as it opens, so a later SetSigninScript does not change
// screens already up.
DWORD ShowSignin(DWORD flags) {
  if (DWORD error = zorn::xapi::TakeInjectedError("XShowSigninUI")) return error;
  {
    std::lock_guard lock(gUiMutex);
    ++gUi.signinCount;
    // The flag decides the state the scripted user gets: signed in to Live for screens limited to
    // online-enabled profiles, a local sign-in otherwise.
    const DWORD state = (flags & XSSUI_FLAGS_SHOWONLYONLINEENABLED) != 0 ? eXUserSigninState_SignedInToLive
                                                                         : eXUserSigninState_SignedInLocally;
    gUi.signins.push_back(
        OpenSignin{std::max(gUi.signinScript.closeAfterPolls, 1), gUi.signinScript.signInUser, state});
  }
  ZORN_LOG(
      UiLog(), spdlog::level::info, "sign-in screen opened{}: {}", FrameNote(),
      (flags & XSSUI_FLAGS_SHOWONLYONLINEENABLED) != 0 ? "online-enabled profiles only" : "local sign-in");
  zorn::xapi::PostNotification(XN_SYS_UI, 1);
  return ERROR_SUCCESS;
}

// One of the screens that only show the console's own pages: recorded, up
// for the scripted number of polls.
DWORD ShowSystemScreen(const char* name, DWORD userIndex, uint64_t xuid) {
  // The name serves three uses: the key for injected errors, the call kept in the record, and the
  // test for a screen the player closes.
  if (DWORD error = zorn::xapi::TakeInjectedError(name)) return error;
  const bool player = IsPlayersScreen(name);
  const DWORD padUser = userIndex < zorn::xapi::kInputUsers ? userIndex : 0;
  // What the player holds as the screen opens is no press on it.
  std::optional<XINPUT_GAMEPAD> pad;
  if (player) pad = zorn::xapi::ReadSystemPad(padUser);
  {
    std::lock_guard lock(gUiMutex);
    // The id list starts empty; XShowGameInviteUI fills it for its own screen.
    gUi.screenRecords.push_back(zorn::xapi::SystemScreenRecord{name, userIndex, xuid, {}});
    OpenScreen screen;
    screen.pollsLeft = std::max(gUi.screenPolls, 1);
    screen.player = player;
    screen.serial = gUi.nextScreenSerial++;
    screen.call = name;
    screen.padUser = padUser;
    screen.held = pad ? pad->wButtons : WORD{0};
    gUi.screens.push_back(screen);
  }
  if (player) zorn::xapi::SetPadsHeldBySystemUi(true);
  // A screen about another player names that player's id.
  const std::string about = xuid != 0 ? fmt::format(" (player 0x{:016X})", xuid) : std::string();
  ZORN_LOG(UiLog(), spdlog::level::info, LOGLINE_SYSTEM_SCREEN_OPENED "{}: {} for user {}{}", FrameNote(),
           name, userIndex, about);
  zorn::xapi::PostNotification(XN_SYS_UI, 1);
  return ERROR_SUCCESS;
}

// Shared by the numbered party calls: the entry number and user are recorded only while the party
// functions are installed; otherwise the caller gets kPartyEntryMissing.
DWORD PartyCall(DWORD entry, DWORD userIndex) {
  std::lock_guard lock(gUiMutex);
  if (!gUi.partyInstalled) return zorn::xapi::kPartyEntryMissing;
  gUi.partyCalls.push_back(zorn::xapi::PartyCallRecord{entry, userIndex});
  return ERROR_SUCCESS;
}

// Byte by byte, so the order does not depend on the host: 0x01020304 is stored as 01 02 03 04.
void WriteBE32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}

void WriteBE64(uint8_t* p, uint64_t v) {
  WriteBE32(p, uint32_t(v >> 32));
  WriteBE32(p + 4, uint32_t(v));
}

}  // namespace

DWORD XShowSigninUI(DWORD, DWORD flags) { return ShowSignin(flags); }

DWORD XamShowSigninUI(DWORD, DWORD flags) { return ShowSignin(flags); }

DWORD XShowGameInviteUI(DWORD userIndex, const uint64_t* xuids, DWORD count, DWORD) {
  // A null list is accepted only with a count of 0, where it is not read and the screen is about
  // player 0.
  if (count != 0 && xuids == nullptr) return ERROR_INVALID_PARAMETER;
  const DWORD result = ShowSystemScreen("XShowGameInviteUI", userIndex, count != 0 ? xuids[0] : 0);
  if (result == ERROR_SUCCESS) {
    std::lock_guard lock(gUiMutex);
    gUi.screenRecords.back().xuids.assign(xuids, xuids + count);
  }
  return result;
}

DWORD XamShowFriendsUI(DWORD userIndex) {
  // While this console hosts a session over the broker, its friends page
  // invites: the player picks a friend (A) or backs out (B).
  uint8_t session[8];
  std::vector<zorn::xapi::FriendEntry> friends = zorn::xapi::FriendEntries(userIndex);
  // Inviting takes a friend to pick, a broker connection and a current session. Without any one of
  // them the plain page opens. The session's bytes are not used further; only the call's success
  // counts.
  if (friends.empty() || !zorn::xapi::BrokerConnectionUp() || !zorn::xapi::BrokerCurrentSession(session))
    return ShowSystemScreen("XamShowFriendsUI", userIndex, 0);
  // ShowSystemScreen makes this check on the other path, so an injected error is taken at most
  // once per call.
  if (DWORD error = zorn::xapi::TakeInjectedError("XamShowFriendsUI")) return error;
  ZORN_LOG(UiLog(), spdlog::level::info, LOGLINE_SYSTEM_SCREEN_OPENED "{}: XamShowFriendsUI for user {}",
           FrameNote(), userIndex);
  // OpenSystemQuestion opens nothing for more than XMB_MAXBUTTONS buttons, so further friends are
  // left off the page.
  if (friends.size() > XMB_MAXBUTTONS) friends.resize(XMB_MAXBUTTONS);
  std::vector<std::string> names;
  for (const zorn::xapi::FriendEntry& f : friends)
    names.push_back(f.name.empty() ? fmt::format("{:016X}", f.id) : f.name);
  // The function keeps its own copies of friends and names, so the button's index still fits the
  // list shown, even if the friends change while the question is up. A cancel arrives as -1 and
  // invites nobody.
  zorn::xapi::OpenSystemQuestion(
      userIndex, "FRIENDS", "INVITE A FRIEND TO YOUR GAME.", names, [friends, names](int button) {
        if (button < 0 || size_t(button) >= friends.size()) return;
        zorn::xapi::BrokerInviteFriend(friends[size_t(button)].id, names[size_t(button)]);
      });
  return ERROR_SUCCESS;
}

DWORD XamShowGamerCardUIForXUID(DWORD userIndex, uint64_t xuid, DWORD) {
  return ShowSystemScreen("XamShowGamerCardUIForXUID", userIndex, xuid);
}

DWORD XamShowPlayerReviewUI(DWORD userIndex, uint64_t xuid) {
  return ShowSystemScreen("XamShowPlayerReviewUI", userIndex, xuid);
}

DWORD XamShowAchievementsUI(DWORD userIndex, DWORD) {
  const DWORD result = ShowSystemScreen("XamShowAchievementsUI", userIndex, 0);
  if (result != ERROR_SUCCESS) return result;
  // The console's enumeration of the player's achievements, as the screen
  // lists it.
  const std::vector<zorn::xapi::UserAchievement> list = zorn::xapi::EnumerateUserAchievements(userIndex);
  // The ids of awarded achievements parted by spaces, as "3 7"; when it stays empty the log says
  // "none".
  std::string awarded;
  for (const zorn::xapi::UserAchievement& a : list)
    if (a.awarded) awarded += (awarded.empty() ? "" : " ") + std::to_string(a.achievement.id);
  ZORN_LOG(UiLog(), spdlog::level::info,
           LOGLINE_ACHIEVEMENTS_SCREEN_LISTS "{}" LOGLINE_ACHIEVEMENTS_SCREEN_AWARDED "{}", list.size(),
           awarded.empty() ? "none" : awarded);
  return result;
}

DWORD XamPartyGetUserList(DWORD, uint8_t* list) {
  std::lock_guard lock(gUiMutex);
  // The order of the checks decides the answer: functions not installed first, then a scripted
  // failure, and only then the null list.
  if (!gUi.partyInstalled) return zorn::xapi::kPartyListMissing;
  if (gUi.partyListStatus != ERROR_SUCCESS) return gUi.partyListStatus;
  if (list == nullptr) return ERROR_INVALID_PARAMETER;
  // Clears the whole block, so records past the last member read as zero. The caller's buffer must
  // hold kPartyListBytes.
  std::fill(list, list + zorn::xapi::kPartyListBytes, uint8_t{0});
  WriteBE32(list, gUi.partyCount);
  // Members past the block's capacity are dropped, while the count written above stays as
  // installed.
  const size_t n = std::min<size_t>(gUi.partyMembers.size(), zorn::xapi::kPartyListMaxMembers);
  for (size_t i = 0; i < n; ++i) {
    const zorn::xapi::PartyMember& m = gUi.partyMembers[i];
    uint8_t* record = list + zorn::xapi::kPartyListHeaderBytes + i * zorn::xapi::kPartyMemberBytes;
    WriteBE64(record + zorn::xapi::kPartyMemberXuid, m.xuid);
    WriteBE32(record + zorn::xapi::kPartyMemberTitleId, m.titleId);
    WriteBE32(record + zorn::xapi::kPartyMemberFlags, m.flags);
    WriteBE64(record + zorn::xapi::kPartyMemberSessionId, m.sessionId);
  }
  return ERROR_SUCCESS;
}

DWORD XamPartyCall773(DWORD userIndex) { return PartyCall(773, userIndex); }

DWORD XamPartyCall779(DWORD userIndex, DWORD) { return PartyCall(779, userIndex); }

// Here the user index is the second parameter, not the first as in the other two calls.
DWORD XamPartyCall2816(DWORD, DWORD userIndex, DWORD, DWORD) { return PartyCall(2816, userIndex); }

DWORD XShowMessageBoxUI(DWORD userIndex, const WCHAR* title, const WCHAR* text, DWORD buttonCount,
                        const WCHAR* const* buttons, DWORD focusButton, DWORD flags,
                        MESSAGEBOX_RESULT* result, OVERLAPPED* overlapped) {
  return ShowMessageBox(userIndex, title, text, buttonCount, buttons, focusButton, flags, result, overlapped);
}

// Shares ShowMessageBox with XShowMessageBoxUI, so an error injected under that name fails this
// call as well.
DWORD XamShowMessageBoxUI(DWORD userIndex, const WCHAR* title, const WCHAR* text, DWORD buttonCount,
                          const WCHAR* const* buttons, DWORD focusButton, DWORD flags,
                          MESSAGEBOX_RESULT* result, OVERLAPPED* overlapped) {
  return ShowMessageBox(userIndex, title, text, buttonCount, buttons, focusButton, flags, result, overlapped);
}

namespace zorn::xapi {

void SetSigninScript(const SigninScript& script) {
  std::lock_guard lock(gUiMutex);
  gUi.signinScript = script;
}

// Applies to a box opened later; one already waiting for the player stays the player's.
void QueueMessageBoxAnswer(const MessageBoxAnswer& answer) {
  std::lock_guard lock(gUiMutex);
  gUi.answers.push_back(answer);
}

// A copy that includes closed boxes and console questions. Device selectors are not in it, as they
// keep their texts in the box.
std::vector<MessageBoxRecord> RecordedMessageBoxes() {
  std::lock_guard lock(gUiMutex);
  return gUi.records;
}

// Counts the screens opened since the last reset, closed ones included.
int SigninScreenCount() {
  std::lock_guard lock(gUiMutex);
  return gUi.signinCount;
}

bool SystemUiOpen() {
  std::lock_guard lock(gUiMutex);
  return !gUi.signins.empty() || !gUi.boxes.empty() || !gUi.screens.empty();
}

// Moves the open screens on by one step. It reads the pads, updates gUi under the lock while
// collecting what closed, and after the unlock logs, releases the pads, tells callbacks and posts
// notifications.
void PollSystemUi() {
  int closed = 0;
  std::vector<OpenSignin> signedIn;
  // The pads are read before the lock: the input stand-in's lock comes first.
  std::optional<XINPUT_GAMEPAD> pads[kInputUsers];
  bool hadPlayerBox = false;
  bool hadPlayerScreen = false;
  {
    std::lock_guard lock(gUiMutex);
    hadPlayerBox = PlayerBoxOpen();
    hadPlayerScreen = PlayerScreenOpen();
  }
  // The pads are read only when a screen or box waits for the player.
  if (hadPlayerBox || hadPlayerScreen) {
    for (uint32_t u = 0; u < kInputUsers; ++u) pads[u] = ReadSystemPad(u);
  }
  // What is still needed of a box after it is erased from gUi: the log line and the function to
  // tell.
  struct Answered {
    int button;
    bool selector;
    DWORD device;
    std::function<void(int)> told;
  };
  std::vector<Answered> answered;
  std::vector<std::string> closedByPlayer;
  bool releasePads = false;
  {
    std::lock_guard lock(gUiMutex);
    for (auto it = gUi.signins.begin(); it != gUi.signins.end();) {
      // A screen opened with 1 closes at the first poll; one opened with 3 stays up for two polls
      // and closes at the third.
      if (--it->pollsLeft > 0) {
        ++it;
        continue;
      }
      if (it->signInUser >= 0) signedIn.push_back(*it);
      it = gUi.signins.erase(it);
      ++closed;
    }
    for (auto it = gUi.screens.begin(); it != gUi.screens.end();) {
      if (it->player) {
        const WORD now = pads[it->padUser] ? pads[it->padUser]->wButtons : WORD{0};
        // The same test as in TakePress: a button held since the opening closes the screen only
        // after a release and a new press.
        const WORD pressed = now & WORD(~it->held);
        it->held = now;
        if ((pressed & (XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_B)) == 0) {
          ++it;
          continue;
        }
        closedByPlayer.push_back(it->call);
      } else if (--it->pollsLeft > 0) {
        ++it;
        continue;
      }
      it = gUi.screens.erase(it);
      ++closed;
    }
    bool playerBoxSeen = false;
    for (auto it = gUi.boxes.begin(); it != gUi.boxes.end();) {
      if (it->scripted) {
        if (--it->pollsLeft > 0) {
          ++it;
          continue;
        }
        // A scripted answer is written without joining answered, so no answer line is logged for
        // it.
        CloseBox(*it, it->button);
        it = gUi.boxes.erase(it);
        ++closed;
        continue;
      }
      // One box at a time takes the player's presses: the first one opened.
      if (playerBoxSeen) {
        ++it;
        continue;
      }
      // Stays set even when the box closes in this poll, so at most one player's box is answered
      // per poll and the next gets its turn at the following one.
      playerBoxSeen = true;
      const std::optional<int> answer = TakePress(*it, pads[it->padUser]);
      if (!answer) {
        ++it;
        continue;
      }
      CloseBox(*it, *answer);
      // Must come after CloseBox, which has just written the chosen device to deviceOut, and
      // before the erase. deviceOut is read for a selector only, as it is null for other boxes.
      answered.push_back({*answer, it->selector, it->selector ? *it->deviceOut : 0, it->answered});
      it = gUi.boxes.erase(it);
      ++closed;
    }
    // The pads go back to the game only when the last of the player's boxes and screens has
    // closed.
    releasePads = (hadPlayerBox || hadPlayerScreen) && !PlayerBoxOpen() && !PlayerScreenOpen();
  }
  for (const std::string& call : closedByPlayer)
    ZORN_LOG(UiLog(), spdlog::level::info, LOGLINE_SYSTEM_SCREEN_CLOSED "{}: {} by the player", FrameNote(),
             call);
  for (const Answered& a : answered) {
    if (a.selector && a.device != 0) {
      ZORN_LOG(UiLog(), spdlog::level::info, LOGLINE_DEVICE_SELECTOR_ANSWERED "{}: device {}", FrameNote(),
               a.device);
    } else if (a.selector) {
      ZORN_LOG(UiLog(), spdlog::level::info, LOGLINE_DEVICE_SELECTOR_CANCELLED "{}", FrameNote());
    } else if (a.button >= 0) {
      ZORN_LOG(UiLog(), spdlog::level::info, LOGLINE_MESSAGE_BOX_ANSWERED "{}: button {}", FrameNote(),
               a.button);
    } else {
      ZORN_LOG(UiLog(), spdlog::level::info, LOGLINE_MESSAGE_BOX_CANCELLED "{}", FrameNote());
    }
  }
  // Comes before the functions below are told: one of them may open another question, which holds
  // the pads again, and a release after that would undo it.
  if (releasePads) SetPadsHeldBySystemUi(false);
  for (const Answered& a : answered)
    if (a.told) a.told(a.button);
  // Outside the lock: posting takes the listeners' locks. The screen closes
  // before the sign-in it made is announced.
  for (int i = 0; i < closed; ++i) PostNotification(XN_SYS_UI, 0);
  for (const OpenSignin& s : signedIn) SetSigninState(DWORD(s.signInUser), s.state);
}

void OpenSystemQuestion(DWORD userIndex, const std::string& title, const std::string& text,
                        const std::vector<std::string>& buttons, std::function<void(int)> answered) {
  // Bad arguments open nothing and are not reported; the function given is then not called.
  if (buttons.empty() || buttons.size() > XMB_MAXBUTTONS || !answered) return;
  const DWORD padUser = userIndex < kInputUsers ? userIndex : 0;
  const std::optional<XINPUT_GAMEPAD> padAtOpen = ReadSystemPad(padUser);
  ZORN_LOG(UiLog(), spdlog::level::info,
           LOGLINE_MESSAGE_BOX_OPENED "{}: " LOGLINE_MESSAGE_BOX_SAYS({}, {}) " ({} buttons)", FrameNote(),
           title, text, buttons.size());
  {
    std::lock_guard lock(gUiMutex);
    MessageBoxRecord record;
    record.userIndex = userIndex;
    record.title = title;
    record.text = text;
    record.buttons = buttons;
    // Takes no queued answer and so stays unscripted: the player has to answer it. result and
    // overlapped stay null, which CloseBox allows because answered is set.
    OpenBox box;
    box.held = padAtOpen ? padAtOpen->wButtons : WORD{0};
    box.serial = gUi.nextBoxSerial++;
    box.padUser = padUser;
    box.buttonCount = int(buttons.size());
    box.answered = std::move(answered);
    // The serial ties the two together before both are moved into gUi; PlayersMessageBox looks up
    // the texts by it.
    record.serial = box.serial;
    gUi.records.push_back(std::move(record));
    gUi.boxes.push_back(std::move(box));
  }
  SetPadsHeldBySystemUi(true);
  NoteTestEvent(TestEvent::kBoxOpened);
  PostNotification(XN_SYS_UI, 1);
}

// Opens the selector as a box for the player; queued answers are not used. deviceId and overlapped
// are written at once without a null check, and again when the box closes, so both must stay valid
// until then.
void OpenDeviceSelectorScreen(DWORD userIndex, const std::string& text,
                              const std::vector<DeviceChoice>& choices, DWORD* deviceId,
                              OVERLAPPED* overlapped) {
  const DWORD padUser = userIndex < kInputUsers ? userIndex : 0;
  const std::optional<XINPUT_GAMEPAD> padAtOpen = ReadSystemPad(padUser);
  OpenBox box;
  box.overlapped = overlapped;
  box.selector = true;
  box.deviceOut = deviceId;
  box.selectorRecord.title = "STORAGE DEVICE";
  box.selectorRecord.text = text;
  for (const DeviceChoice& c : choices) {
    // Choices beyond XMB_MAXBUTTONS are left out, which keeps button i and deviceIds[i] the same
    // device.
    if (box.deviceIds.size() == XMB_MAXBUTTONS) break;
    box.deviceIds.push_back(c.deviceId);
    box.selectorRecord.buttons.push_back(c.name);
  }
  // Without devices the player still needs a button to press. BACK has no device behind it, so
  // choosing it counts as a cancel.
  if (box.deviceIds.empty()) box.selectorRecord.buttons.push_back("BACK");
  box.buttonCount = int(box.selectorRecord.buttons.size());
  box.held = padAtOpen ? padAtOpen->wButtons : WORD{0};
  box.padUser = padUser;
  // Pending status and device 0 are in place before the box enters gUi, where a poll could
  // complete it.
  overlapped->InternalHigh = 0;
  overlapped->Internal = ERROR_IO_PENDING;
  *deviceId = 0;
  std::string names;
  // Built while box still holds its texts; it is moved into gUi below.
  for (const std::string& b : box.selectorRecord.buttons) names += " \"" + b + "\"";
  ZORN_LOG(UiLog(), spdlog::level::info, LOGLINE_DEVICE_SELECTOR_OPENED "{}: \"{}\"{}", FrameNote(), text,
           names);
  {
    std::lock_guard lock(gUiMutex);
    box.serial = gUi.nextBoxSerial++;
    gUi.boxes.push_back(std::move(box));
  }
  SetPadsHeldBySystemUi(true);
  // The player answers it as a box: a pad script can wait for it.
  NoteTestEvent(TestEvent::kDeviceSelector);
  PostNotification(XN_SYS_UI, 1);
}

bool CancelDeviceSelectorScreen(const OVERLAPPED* overlapped) { return CancelMessageBox(overlapped); }

// Closes the boxes waiting on this OVERLAPPED, selectors included, and completes them as
// cancelled. Answers false when none matches, for example when the box was already answered.
bool CancelMessageBox(const OVERLAPPED* overlapped) {
  bool found = false;
  bool releasePads = false;
  {
    std::lock_guard lock(gUiMutex);
    for (auto it = gUi.boxes.begin(); it != gUi.boxes.end();) {
      if (it->overlapped != overlapped) {
        ++it;
        continue;
      }
      it->overlapped->InternalHigh = 0;
      it->overlapped->Internal = ERROR_CANCELLED;
      if (it->selector) *it->deviceOut = 0;
      it = gUi.boxes.erase(it);
      found = true;
    }
    // Another box or screen of the player's may still be up and need the pads.
    releasePads = found && !PlayerBoxOpen() && !PlayerScreenOpen();
  }
  if (releasePads) SetPadsHeldBySystemUi(false);
  if (found) PostNotification(XN_SYS_UI, 0);
  return found;
}

// Shows the first unscripted box, the same one PollSystemUi gives presses to. The view is a copy,
// so the window can draw it without the lock.
std::optional<MessageBoxView> PlayersMessageBox() {
  std::lock_guard lock(gUiMutex);
  for (const OpenBox& box : gUi.boxes) {
    if (box.scripted) continue;
    // A selector has no entry in gUi.records; its texts come from the box, and the view's flags
    // keep their default.
    if (box.selector) {
      MessageBoxView view;
      view.serial = box.serial;
      view.title = box.selectorRecord.title;
      view.text = box.selectorRecord.text;
      view.buttons = box.selectorRecord.buttons;
      view.focus = box.focus;
      return view;
    }
    for (const MessageBoxRecord& record : gUi.records) {
      if (record.serial != box.serial) continue;
      MessageBoxView view;
      view.serial = box.serial;
      view.title = record.title;
      view.text = record.text;
      view.buttons = record.buttons;
      view.focus = box.focus;
      view.flags = record.flags;
      return view;
    }
  }
  return std::nullopt;
}

// Only notes the choice; TakePress picks it up when the box next has its turn in PollSystemUi, and
// a second click before that replaces the first. A serial whose box has closed answers false.
bool ChooseMessageBoxButton(uint64_t serial, int button) {
  std::lock_guard lock(gUiMutex);
  for (OpenBox& box : gUi.boxes) {
    if (box.scripted || box.serial != serial) continue;
    // -1 is allowed and cancels; with 3 buttons the range is -1 to 2.
    if (button < -1 || button >= box.buttonCount) return false;
    box.clicked = button;
    return true;
  }
  return false;
}

std::optional<SystemScreenView> PlayersSystemScreen() {
  std::lock_guard lock(gUiMutex);
  for (const OpenScreen& screen : gUi.screens) {
    if (screen.player) return SystemScreenView{screen.serial, screen.call, screen.padUser};
  }
  return std::nullopt;
}

// Affects screens opened afterwards; ShowSystemScreen raises a value below 1 to 1.
void SetSystemScreenPolls(int polls) {
  std::lock_guard lock(gUiMutex);
  gUi.screenPolls = polls;
}

std::vector<SystemScreenRecord> RecordedSystemScreens() {
  std::lock_guard lock(gUiMutex);
  return gUi.screenRecords;
}

// Replaces the members, count and status as a whole, but keeps the party calls recorded so far.
void InstallPartyFunctions(const std::vector<PartyMember>& members, uint32_t memberCount, DWORD listStatus) {
  std::lock_guard lock(gUiMutex);
  gUi.partyInstalled = true;
  gUi.partyMembers = members;
  gUi.partyCount = memberCount;
  gUi.partyListStatus = listStatus;
}

std::vector<PartyCallRecord> RecordedPartyCalls() {
  std::lock_guard lock(gUiMutex);
  return gUi.partyCalls;
}

// Drops open boxes without completing their OVERLAPPED, calling their functions or posting a
// notification. Serials start from 1 again, so views taken earlier no longer identify a box.
void ResetSystemUiForTests() {
  {
    std::lock_guard lock(gUiMutex);
    gUi = UiState{};
  }
  SetPadsHeldBySystemUi(false);
}

}  // namespace zorn::xapi
