#include "runtime/xapi/xui.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xnotify.h"

namespace {

struct OpenSignin {
  int pollsLeft;
  int signInUser;
  DWORD state;  // the state the user signs in with
};

// A friends, gamer card, player review or achievements screen.
struct OpenScreen {
  int pollsLeft;
};

struct OpenBox {
  int pollsLeft;
  int button;
  MESSAGEBOX_RESULT* result;
  OVERLAPPED* overlapped;
};

struct UiState {
  zorn::xapi::SigninScript signinScript;
  std::deque<zorn::xapi::MessageBoxAnswer> answers;
  std::vector<OpenSignin> signins;
  std::vector<OpenBox> boxes;
  std::vector<zorn::xapi::MessageBoxRecord> records;
  int signinCount = 0;
  int screenPolls = 1;
  std::vector<OpenScreen> screens;
  std::vector<zorn::xapi::SystemScreenRecord> screenRecords;
  bool partyInstalled = false;
  DWORD partyListStatus = ERROR_SUCCESS;
  std::vector<zorn::xapi::PartyMember> partyMembers;
  uint32_t partyCount = 0;
  std::vector<zorn::xapi::PartyCallRecord> partyCalls;
};

std::mutex gUiMutex;
UiState gUi;

void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// The recorded copy of a wide text; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(const WCHAR* text) {
  std::string out;
  if (text == nullptr) return out;
  for (size_t i = 0; text[i] != 0; ++i) {
    uint32_t c = text[i];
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
  overlapped->Internal = ERROR_IO_PENDING;
  {
    std::lock_guard lock(gUiMutex);
    zorn::xapi::MessageBoxAnswer answer;
    if (!gUi.answers.empty()) {
      answer = gUi.answers.front();
      gUi.answers.pop_front();
    }
    gUi.records.push_back(std::move(record));
    gUi.boxes.push_back(OpenBox{std::max(answer.closeAfterPolls, 1), answer.button, result, overlapped});
  }
  zorn::xapi::PostNotification(XN_SYS_UI, 1);
  return ERROR_IO_PENDING;
}

DWORD ShowSignin(DWORD flags) {
  if (DWORD error = zorn::xapi::TakeInjectedError("XShowSigninUI")) return error;
  {
    std::lock_guard lock(gUiMutex);
    ++gUi.signinCount;
    const DWORD state = (flags & XSSUI_FLAGS_SHOWONLYONLINEENABLED) != 0 ? eXUserSigninState_SignedInToLive
                                                                         : eXUserSigninState_SignedInLocally;
    gUi.signins.push_back(
        OpenSignin{std::max(gUi.signinScript.closeAfterPolls, 1), gUi.signinScript.signInUser, state});
  }
  zorn::xapi::PostNotification(XN_SYS_UI, 1);
  return ERROR_SUCCESS;
}

// One of the screens that only show the console's own pages: recorded, up
// for the scripted number of polls.
DWORD ShowSystemScreen(const char* name, DWORD userIndex, uint64_t xuid) {
  if (DWORD error = zorn::xapi::TakeInjectedError(name)) return error;
  {
    std::lock_guard lock(gUiMutex);
    gUi.screenRecords.push_back(zorn::xapi::SystemScreenRecord{name, userIndex, xuid, {}});
    gUi.screens.push_back(OpenScreen{std::max(gUi.screenPolls, 1)});
  }
  zorn::xapi::PostNotification(XN_SYS_UI, 1);
  return ERROR_SUCCESS;
}

DWORD PartyCall(DWORD entry, DWORD userIndex) {
  std::lock_guard lock(gUiMutex);
  if (!gUi.partyInstalled) return zorn::xapi::kPartyEntryMissing;
  gUi.partyCalls.push_back(zorn::xapi::PartyCallRecord{entry, userIndex});
  return ERROR_SUCCESS;
}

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
  if (count != 0 && xuids == nullptr) return ERROR_INVALID_PARAMETER;
  const DWORD result = ShowSystemScreen("XShowGameInviteUI", userIndex, count != 0 ? xuids[0] : 0);
  if (result == ERROR_SUCCESS) {
    std::lock_guard lock(gUiMutex);
    gUi.screenRecords.back().xuids.assign(xuids, xuids + count);
  }
  return result;
}

DWORD XamShowFriendsUI(DWORD userIndex) { return ShowSystemScreen("XamShowFriendsUI", userIndex, 0); }

DWORD XamShowGamerCardUIForXUID(DWORD userIndex, uint64_t xuid, DWORD) {
  return ShowSystemScreen("XamShowGamerCardUIForXUID", userIndex, xuid);
}

DWORD XamShowPlayerReviewUI(DWORD userIndex, uint64_t xuid) {
  return ShowSystemScreen("XamShowPlayerReviewUI", userIndex, xuid);
}

DWORD XamShowAchievementsUI(DWORD userIndex, DWORD) {
  return ShowSystemScreen("XamShowAchievementsUI", userIndex, 0);
}

DWORD XamPartyGetUserList(DWORD, uint8_t* list) {
  std::lock_guard lock(gUiMutex);
  if (!gUi.partyInstalled) return zorn::xapi::kPartyListMissing;
  if (gUi.partyListStatus != ERROR_SUCCESS) return gUi.partyListStatus;
  if (list == nullptr) return ERROR_INVALID_PARAMETER;
  std::fill(list, list + zorn::xapi::kPartyListBytes, uint8_t{0});
  WriteBE32(list, gUi.partyCount);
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

DWORD XamPartyCall2816(DWORD, DWORD userIndex, DWORD, DWORD) { return PartyCall(2816, userIndex); }

DWORD XShowMessageBoxUI(DWORD userIndex, const WCHAR* title, const WCHAR* text, DWORD buttonCount,
                        const WCHAR* const* buttons, DWORD focusButton, DWORD flags,
                        MESSAGEBOX_RESULT* result, OVERLAPPED* overlapped) {
  return ShowMessageBox(userIndex, title, text, buttonCount, buttons, focusButton, flags, result, overlapped);
}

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

void QueueMessageBoxAnswer(const MessageBoxAnswer& answer) {
  std::lock_guard lock(gUiMutex);
  gUi.answers.push_back(answer);
}

std::vector<MessageBoxRecord> RecordedMessageBoxes() {
  std::lock_guard lock(gUiMutex);
  return gUi.records;
}

int SigninScreenCount() {
  std::lock_guard lock(gUiMutex);
  return gUi.signinCount;
}

bool SystemUiOpen() {
  std::lock_guard lock(gUiMutex);
  return !gUi.signins.empty() || !gUi.boxes.empty() || !gUi.screens.empty();
}

void PollSystemUi() {
  int closed = 0;
  std::vector<OpenSignin> signedIn;
  {
    std::lock_guard lock(gUiMutex);
    for (auto it = gUi.signins.begin(); it != gUi.signins.end();) {
      if (--it->pollsLeft > 0) {
        ++it;
        continue;
      }
      if (it->signInUser >= 0) signedIn.push_back(*it);
      it = gUi.signins.erase(it);
      ++closed;
    }
    for (auto it = gUi.screens.begin(); it != gUi.screens.end();) {
      if (--it->pollsLeft > 0) {
        ++it;
        continue;
      }
      it = gUi.screens.erase(it);
      ++closed;
    }
    for (auto it = gUi.boxes.begin(); it != gUi.boxes.end();) {
      if (--it->pollsLeft > 0) {
        ++it;
        continue;
      }
      it->result->dwButtonPressed = DWORD(it->button);
      it->overlapped->InternalHigh = 0;
      it->overlapped->Internal = it->button >= 0 ? ERROR_SUCCESS : ERROR_CANCELLED;
      it = gUi.boxes.erase(it);
      ++closed;
    }
  }
  // Outside the lock: posting takes the listeners' locks. The screen closes
  // before the sign-in it made is announced.
  for (int i = 0; i < closed; ++i) PostNotification(XN_SYS_UI, 0);
  for (const OpenSignin& s : signedIn) SetSigninState(DWORD(s.signInUser), s.state);
}

bool CancelMessageBox(const OVERLAPPED* overlapped) {
  bool found = false;
  {
    std::lock_guard lock(gUiMutex);
    for (auto it = gUi.boxes.begin(); it != gUi.boxes.end();) {
      if (it->overlapped != overlapped) {
        ++it;
        continue;
      }
      it->overlapped->InternalHigh = 0;
      it->overlapped->Internal = ERROR_CANCELLED;
      it = gUi.boxes.erase(it);
      found = true;
    }
  }
  if (found) PostNotification(XN_SYS_UI, 0);
  return found;
}

void SetSystemScreenPolls(int polls) {
  std::lock_guard lock(gUiMutex);
  gUi.screenPolls = polls;
}

std::vector<SystemScreenRecord> RecordedSystemScreens() {
  std::lock_guard lock(gUiMutex);
  return gUi.screenRecords;
}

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

void ResetSystemUiForTests() {
  std::lock_guard lock(gUiMutex);
  gUi = UiState{};
}

}  // namespace zorn::xapi
