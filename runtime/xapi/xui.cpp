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

DWORD ShowSignin() {
  if (DWORD error = zorn::xapi::TakeInjectedError("XShowSigninUI")) return error;
  {
    std::lock_guard lock(gUiMutex);
    ++gUi.signinCount;
    gUi.signins.push_back(
        OpenSignin{std::max(gUi.signinScript.closeAfterPolls, 1), gUi.signinScript.signInUser});
  }
  zorn::xapi::PostNotification(XN_SYS_UI, 1);
  return ERROR_SUCCESS;
}

}  // namespace

DWORD XShowSigninUI(DWORD, DWORD) { return ShowSignin(); }

DWORD XamShowSigninUI(DWORD, DWORD) { return ShowSignin(); }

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
  return !gUi.signins.empty() || !gUi.boxes.empty();
}

void PollSystemUi() {
  int closed = 0;
  {
    std::lock_guard lock(gUiMutex);
    for (auto it = gUi.signins.begin(); it != gUi.signins.end();) {
      if (--it->pollsLeft > 0) {
        ++it;
        continue;
      }
      if (it->signInUser >= 0) SetSigninState(DWORD(it->signInUser), eXUserSigninState_SignedInLocally);
      it = gUi.signins.erase(it);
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
  // Outside the lock: posting takes the listeners' locks.
  for (int i = 0; i < closed; ++i) PostNotification(XN_SYS_UI, 0);
}

void ResetSystemUiForTests() {
  std::lock_guard lock(gUiMutex);
  gUi = UiState{};
}

}  // namespace zorn::xapi
