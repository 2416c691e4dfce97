// What the notification suites share about a system-area listener.
#pragma once

#include "runtime/xapi/xnotify.h"

namespace services_test {

// A new listener of the system area starts with the sign-in state queued:
// taken first, so a test counts only what it posts.
inline void TakeStartNotice(HANDLE listener) {
  DWORD id = 0;
  uintptr_t param = 0;
  XNotifyGetNext(listener, XN_SYS_SIGNINCHANGED, &id, &param);
}

}  // namespace services_test
