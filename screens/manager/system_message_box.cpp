// The one way the system flows report something to the user: a question, a
// message or a notice, posted for the owner, handed to the request hub or
// shown in the console's message box.
#include <cstring>

#include "engine/text/utf8_text.h"
#include "screens/manager/detail/flow_machine_steps.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/system_flow_controller.h"
#include "ui/object2d/object2d_services.h"

namespace md = manager_data;

void FormatMessageText(char* dst, uint32_t dstSize, const char* format, const char* const* arguments,
                       uint32_t argumentCount) {
  if (dst == nullptr || dstSize == 0) return;
  uint32_t out = 0;
  uint32_t next = 0;
  auto put = [&](char ch) {
    if (out + 1 < dstSize) dst[out++] = ch;
  };
  for (const char* p = format != nullptr ? format : ""; *p != 0; ++p) {
    if (*p != '%') {
      put(*p);
      continue;
    }
    if (p[1] == '%') {
      put('%');
      ++p;
      continue;
    }
    // A conversion: flags, width and length letters are passed over; the
    // conversion takes the next argument text, or nothing past the list.
    const char* q = p + 1;
    while (*q != 0 && std::strchr("-+ #0123456789.hlLqjzt", *q) != nullptr) ++q;
    if (*q == 0) break;
    const char* text = (arguments != nullptr && next < argumentCount) ? arguments[next] : nullptr;
    ++next;
    for (const char* t = text != nullptr ? text : ""; *t != 0; ++t) put(*t);
    p = q;
  }
  dst[out] = 0;
}

namespace {

void ToWide(const char* text, uint16_t* out, uint32_t units) {
  std::memset(out, 0, units * sizeof(uint16_t));
  if (text != nullptr) Utf8ToUtf16String(text, uint32_t(std::strlen(text)), out, units - 1);
}

}  // namespace

uint32_t ShowSystemMessageBox(SystemFlowController* c, uint32_t kind, uint32_t textId,
                              const char* const* arguments, uint32_t argumentCount) {
  if (c == nullptr) return 0;
  if (c->ownerMessageMode != 0) {
    if (c->messagePosted == 0) {
      c->messagePosted = 1;
      const ServiceRequest request = flow_steps::MessageRequest(kind, textId, arguments);
      c->ownerRequest.kind = request.kind;
      c->ownerRequest.textId = request.textId;
      c->ownerRequest.waitMode = request.waitMode;
      c->ownerRequest.choice = request.choice;
      c->ownerRequest.userIndex = request.userIndex;
      c->ownerRequest.argTexts = request.argTexts;
    }
    return 1;
  }
  if (c->hubMode != 0) {
    ServiceRequest request = flow_steps::MessageRequest(kind, textId, arguments);
    if (gRequestHub != nullptr) AcceptServiceRequest(gRequestHub, &request);
    return 1;
  }
  // The console road: notices and kinds it has no box for need no showing.
  uint32_t buttons = 0;
  uint32_t titleId = 0;
  if (kind == 0 || kind == 1) {
    buttons = 1;
    titleId = md::kBoxTitleOneButton;
  } else if (kind == 2 || kind == 3) {
    buttons = 2;
    titleId = md::kBoxTitleTwoButtons;
  } else {
    return 1;
  }
  uint16_t title[md::kBoxTitleUnits];
  uint16_t firstButton[md::kBoxTitleUnits];
  uint16_t secondButton[md::kBoxTitleUnits];
  ToWide(LookupText(int32_t(titleId)), title, md::kBoxTitleUnits);
  ToWide(LookupText(buttons == 1 ? md::kBoxButtonOk : md::kBoxButtonYes), firstButton, md::kBoxTitleUnits);
  ToWide(LookupText(md::kBoxButtonNo), secondButton, md::kBoxTitleUnits);
  char message[md::kMessageTextBytes];
  // A count other than 1 or 2 formats without arguments.
  const uint32_t used = (argumentCount == 1 || argumentCount == 2) ? argumentCount : 0;
  FormatMessageText(message, sizeof message, LookupText(int32_t(textId)), arguments, used);
  uint16_t wide[md::kMessageTextBytes];
  ToWide(message, wide, md::kMessageTextBytes);
  const WCHAR* labels[2] = {reinterpret_cast<const WCHAR*>(firstButton),
                            reinterpret_cast<const WCHAR*>(secondButton)};
  c->overlapped = OVERLAPPED{};
  const DWORD r = XShowMessageBoxUI(DWORD(flow_steps::ActiveUser()), reinterpret_cast<const WCHAR*>(title),
                                    reinterpret_cast<const WCHAR*>(wide), buttons, labels, 0, md::kBoxFlags,
                                    &c->messageResult, &c->overlapped);
  return r == ERROR_SYSTEM_UI_BUSY ? 0 : 1;
}
