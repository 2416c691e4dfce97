#include "runtime/xapi/xnotify.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xoverlapped.h"
#include "runtime/xapi/xprofile.h"
#include "runtime/xapi/xsession_broker.h"
#include "runtime/xapi/xui.h"

namespace {

struct Notification {
  DWORD id;
  uintptr_t param;
};

class NotifyListener final : public zorn::xapi::KernelObject {
 public:
  explicit NotifyListener(uint64_t areas) : areas(areas) {}
  const uint64_t areas;
  std::mutex mutex;
  std::deque<Notification> queue;
};

std::mutex gListenersMutex;
std::vector<std::weak_ptr<NotifyListener>> gListeners;

HANDLE CreateListener(uint64_t areas) {
  if (areas == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto listener = std::make_shared<NotifyListener>(areas);
  // As on the console, a new listener of the system area hears the sign-in
  // state once at once (the parameter: the signed-in users' bits), so its
  // owner learns who is signed in without waiting for a change.
  if ((areas & XNOTIFY_SYSTEM) != 0) {
    uintptr_t signedIn = 0;
    for (DWORD u = 0; u < XUSER_MAX_COUNT; ++u) {
      if (XUserGetSigninState(u) != eXUserSigninState_NotSignedIn) signedIn |= uintptr_t{1} << u;
    }
    listener->queue.push_back(Notification{XN_SYS_SIGNINCHANGED, signedIn});
  }
  {
    std::lock_guard lock(gListenersMutex);
    // Closed listeners leave expired entries; drop them here.
    std::erase_if(gListeners, [](const auto& w) { return w.expired(); });
    gListeners.push_back(listener);
  }
  return zorn::xapi::InsertHandle(listener);
}

}  // namespace

HANDLE XNotifyCreateListener(uint64_t areas) { return CreateListener(areas); }

HANDLE XamNotifyCreateListener(uint64_t areas, DWORD) {
  if (DWORD error = zorn::xapi::TakeInjectedError("XamNotifyCreateListener")) {
    SetLastError(error);
    return nullptr;
  }
  return CreateListener(areas);
}

BOOL XNotifyGetNext(HANDLE listener, DWORD filter, DWORD* id, uintptr_t* param) {
  // Reading notifications is the system interface's clock: open screens
  // count their polls here.
  zorn::xapi::PollSystemUi();
  zorn::xapi::PollProfileReads();
  zorn::xapi::PollPendingOperations();
  zorn::xapi::PollMessageRequests();
  zorn::xapi::PollBrokerInvites();
  auto object = zorn::xapi::LookupHandleAs<NotifyListener>(listener);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard lock(object->mutex);
  auto it = object->queue.begin();
  if (filter != 0) {
    it = std::find_if(object->queue.begin(), object->queue.end(),
                      [filter](const Notification& n) { return n.id == filter; });
  }
  if (it == object->queue.end()) return FALSE;
  if (id) *id = it->id;
  if (param) *param = it->param;
  object->queue.erase(it);
  return TRUE;
}

namespace zorn::xapi {

uint64_t NotificationAreaBit(DWORD id) { return uint64_t{1} << ((id >> 25) & 0x3F); }

void PostNotification(DWORD id, uintptr_t param) {
  const uint64_t bit = NotificationAreaBit(id);
  // One post at a time, so every listener sees the same order.
  std::lock_guard lock(gListenersMutex);
  for (const auto& weak : gListeners) {
    if (auto listener = weak.lock(); listener && (listener->areas & bit) != 0) {
      std::lock_guard queueLock(listener->mutex);
      // A listener that only ever takes one id leaves the others queued:
      // the queue keeps the newest ones, so it cannot grow without end.
      if (listener->queue.size() >= zorn::xapi::kNotificationQueueLimit) listener->queue.pop_front();
      listener->queue.push_back(Notification{id, param});
    }
  }
}

size_t PendingNotificationCount(HANDLE listener) {
  auto object = LookupHandleAs<NotifyListener>(listener);
  if (!object) return 0;
  std::lock_guard lock(object->mutex);
  return object->queue.size();
}

}  // namespace zorn::xapi
