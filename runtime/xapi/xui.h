// System screens of the console's user interface that the title opens
// itself: the sign-in screen and the message box. Both are asynchronous:
// the call returns at once and the screen stays up until the system
// interface has been polled as often as the screen's script says (the
// console's own time passing). Every poll of a notification listener
// (XNotifyGetNext) is one such poll; tests call PollSystemUi directly.
//
// Opening a screen posts XN_SYS_UI (9) with 1, closing it XN_SYS_UI with 0,
// to every listener of the system area. The results of a message box go
// into the caller's result word and overlapped record: Internal stays
// ERROR_IO_PENDING (997) while the box is open.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/xapi/xapi_types.h"

using WCHAR = char16_t;

// XShowMessageBoxUI's result record: the index of the button pressed.
struct MESSAGEBOX_RESULT {
  DWORD dwButtonPressed = 0;
  WORD rgwPasscode[4] = {};
};

// Answered when another system screen is up already: the title tries again.
inline constexpr DWORD ERROR_SYSTEM_UI_BUSY = 5;

inline constexpr DWORD XMB_NOICON = 0;
inline constexpr DWORD XMB_ERRORICON = 1;
inline constexpr DWORD XMB_WARNINGICON = 2;
inline constexpr DWORD XMB_ALERTICON = 3;
inline constexpr DWORD XMB_MAXBUTTONS = 3;

// Opens the sign-in screen for `panes` users. ERROR_SUCCESS once it is up;
// an error armed with InjectError("XShowSigninUI", ...) is answered instead
// and nothing opens. The system-side names (Xam...) are the same calls and
// take the errors armed under the title's names.
// Flags: XSSUI_FLAGS_LOCALSIGNINONLY signs the scripted user in locally,
// XSSUI_FLAGS_SHOWONLYONLINEENABLED to Live.
inline constexpr DWORD XSSUI_FLAGS_LOCALSIGNINONLY = 1;
inline constexpr DWORD XSSUI_FLAGS_SHOWONLYONLINEENABLED = 2;
DWORD XShowSigninUI(DWORD panes, DWORD flags);
DWORD XamShowSigninUI(DWORD panes, DWORD flags);

// The console's own pages (friends, a gamer card, player review, the
// achievements list): recorded; ERROR_SUCCESS once up (XN_SYS_UI 1 posted,
// XN_SYS_UI 0 once it closes after the scripted polls) or an error armed
// with InjectError under the call's name, and nothing opens. The
// achievements list is the title's achievements with those the user holds
// (xachievement.h), named in the log as it opens.
DWORD XamShowFriendsUI(DWORD userIndex);
DWORD XamShowGamerCardUIForXUID(DWORD userIndex, uint64_t xuid, DWORD flags);
DWORD XamShowPlayerReviewUI(DWORD userIndex, uint64_t xuid);
DWORD XamShowAchievementsUI(DWORD userIndex, DWORD flags);
// The game-invite screen with `count` users (their ids) chosen: one of the
// console's own pages (recorded with the ids); ERROR_INVALID_PARAMETER for
// ids missing beside a non-zero count.
DWORD XShowGameInviteUI(DWORD userIndex, const uint64_t* xuids, DWORD count, DWORD flags);

// The optional party functions, looked up by the system at start-up. Absent
// by default: the list query answers kPartyListMissing and the three party
// calls kPartyEntryMissing. Installed, the list query writes the member list
// big-endian into `list` (kPartyListBytes): the count word (as installed,
// which may exceed the records written), then at most kPartyListMaxMembers
// records; the party calls are recorded and answer ERROR_SUCCESS.
DWORD XamPartyGetUserList(DWORD flag, uint8_t* list);
DWORD XamPartyCall773(DWORD userIndex);
DWORD XamPartyCall779(DWORD userIndex, DWORD flag);
DWORD XamPartyCall2816(DWORD flag, DWORD userIndex, DWORD a, DWORD b);

// Opens a message box with `buttonCount` buttons (at most XMB_MAXBUTTONS).
// ERROR_IO_PENDING once it is up; the pressed button is written to
// result->dwButtonPressed and overlapped->Internal becomes 0 when it closes;
// a cancelled box writes 0xFFFFFFFF and its status becomes ERROR_CANCELLED.
// Unless an answer was queued (QueueMessageBoxAnswer), the player answers
// it on the pad of `userIndex` (pad 0 for an index of 4 or more), as the
// console's box does: the d-pad moves the focus between the buttons (it
// starts on `focusButton`), A presses the focused one, B cancels; buttons
// already held when the box opened count once released and pressed again.
// While such a box is up the title reads every pad idle (see
// XamInputGetState); the window shows it (PlayersMessageBox).
// ERROR_INVALID_PARAMETER for missing records or no buttons; an error armed
// with InjectError("XShowMessageBoxUI", ...) (ERROR_SYSTEM_UI_BUSY, say) is
// answered instead and nothing opens.
DWORD XShowMessageBoxUI(DWORD userIndex, const WCHAR* title, const WCHAR* text, DWORD buttonCount,
                        const WCHAR* const* buttons, DWORD focusButton, DWORD flags,
                        MESSAGEBOX_RESULT* result, OVERLAPPED* overlapped);
DWORD XamShowMessageBoxUI(DWORD userIndex, const WCHAR* title, const WCHAR* text, DWORD buttonCount,
                          const WCHAR* const* buttons, DWORD focusButton, DWORD flags,
                          MESSAGEBOX_RESULT* result, OVERLAPPED* overlapped);

namespace zorn::xapi {

// How the next sign-in screen behaves: it closes after `closeAfterPolls`
// polls (at least 1), and on closing signs user `signInUser` in locally
// (-1: nobody new signs in, as when the player backs out).
struct SigninScript {
  int closeAfterPolls = 1;
  int signInUser = -1;
};
void SetSigninScript(const SigninScript& script);

// How many polls the next friends, gamer card and review screens stay up
// (at least 1).
void SetSystemScreenPolls(int polls);
// The achievements screen is the player's: it stays up, holding the pads as
// a player's message box does, until its user's pad presses B or A, and the
// window shows it.
struct SystemScreenView {
  uint64_t serial = 0;
  std::string call;  // "XamShowAchievementsUI"
  DWORD userIndex = 0;
};
std::optional<SystemScreenView> PlayersSystemScreen();
// Closes the message box that writes into `overlapped` (its status becomes
// ERROR_CANCELLED, nothing more is written into its records); false when no
// box holds the record. XCancelOverlapped calls it.
bool CancelMessageBox(const OVERLAPPED* overlapped);
struct SystemScreenRecord {
  std::string call;
  DWORD userIndex = 0;
  uint64_t xuid = 0;
  std::vector<uint64_t> xuids;  // the game-invite screen's users
};
std::vector<SystemScreenRecord> RecordedSystemScreens();

inline constexpr DWORD kPartyListMissing = 0x80004001u;  // not implemented
inline constexpr DWORD kPartyEntryMissing = 120;         // ERROR_CALL_NOT_IMPLEMENTED
inline constexpr DWORD kPartyListNoParty = 0x807D0003u;  // the user is in no party
inline constexpr size_t kPartyListHeaderBytes = 8;
inline constexpr size_t kPartyMemberBytes = 120;
inline constexpr size_t kPartyListMaxMembers = 32;
inline constexpr size_t kPartyListBytes = kPartyListHeaderBytes + kPartyListMaxMembers * kPartyMemberBytes;
inline constexpr size_t kPartyMemberXuid = 0;
inline constexpr size_t kPartyMemberTitleId = 32;
inline constexpr size_t kPartyMemberFlags = 36;
inline constexpr size_t kPartyMemberSessionId = 40;
struct PartyMember {
  uint64_t xuid = 0;
  uint32_t titleId = 0;
  uint32_t flags = 0;
  uint64_t sessionId = 0;
};
// Installs the party functions: the members written, the count word the
// list reports and the list query's status (kPartyListNoParty, say).
void InstallPartyFunctions(const std::vector<PartyMember>& members, uint32_t memberCount,
                           DWORD listStatus = ERROR_SUCCESS);
struct PartyCallRecord {
  DWORD entry = 0;
  DWORD userIndex = 0;
};
std::vector<PartyCallRecord> RecordedPartyCalls();

// Answers of the next message boxes, in order: the button pressed (-1 as
// when the box is cancelled) and the polls the box stays open (at least 1).
// Without a queued answer a box waits for the player.
struct MessageBoxAnswer {
  int button = 0;
  int closeAfterPolls = 1;
};
void QueueMessageBoxAnswer(const MessageBoxAnswer& answer);

// One message box as it was opened, its texts in UTF-8.
struct MessageBoxRecord {
  DWORD userIndex = 0;
  std::string title;
  std::string text;
  std::vector<std::string> buttons;
  DWORD focusButton = 0;
  DWORD flags = 0;
  uint64_t serial = 0;  // the box's number, 1 for the first one opened
};
std::vector<MessageBoxRecord> RecordedMessageBoxes();

// The box the player answers now (the first one open without a queued
// answer), as the window draws it: its texts, buttons and focused button.
struct MessageBoxView {
  uint64_t serial = 0;
  std::string title;
  std::string text;
  std::vector<std::string> buttons;
  int focus = 0;
  DWORD flags = 0;
};
std::optional<MessageBoxView> PlayersMessageBox();
// A button of box `serial` chosen in the window (-1: closed without a
// choice, a cancel); the box closes with it at the next poll. False when
// that box is not the player's open one or the button does not exist.
bool ChooseMessageBoxButton(uint64_t serial, int button);
// A question of the console's own (an invite that came in), answered by the
// player on the pad of `userIndex` as a message box; `answered` is told the
// button chosen (-1 for a back-out) on the thread that polls the system
// interface, outside its lock. Recorded and drawn as the game's boxes are.
void OpenSystemQuestion(DWORD userIndex, const std::string& title, const std::string& text,
                        const std::vector<std::string>& buttons, std::function<void(int button)> answered);
int SigninScreenCount();
// 1 while a sign-in screen, a message box or one of the console's pages is up.
bool SystemUiOpen();

// The device selector's screen, which XamShowDeviceSelectorUI opens when
// the console does not choose by itself (runtime/xapi/xdevice.h): the
// player answers it on the pad of `userIndex` as a message box, each of
// `choices` (at most XMB_MAXBUTTONS) a button, B backing out. `text` says
// what is asked. Choosing writes the device's id to *deviceId and 0 into
// overlapped->Internal; backing out (or the one "BACK" button given when
// there is no choice) writes 0 and ERROR_CANCELLED. XN_SYS_UI is posted as
// for a box; the log says "device selector opened/answered/cancelled".
struct DeviceChoice {
  DWORD deviceId = 0;
  std::string name;
};
void OpenDeviceSelectorScreen(DWORD userIndex, const std::string& text,
                              const std::vector<DeviceChoice>& choices, DWORD* deviceId,
                              OVERLAPPED* overlapped);
// Closes the selector screen that writes into `overlapped` as a back-out;
// false when none does.
bool CancelDeviceSelectorScreen(const OVERLAPPED* overlapped);

// One tick of the system interface: screens whose polls are used up close.
void PollSystemUi();
// Closes nothing, forgets scripts, records, open screens and the party functions.
void ResetSystemUiForTests();

}  // namespace zorn::xapi
