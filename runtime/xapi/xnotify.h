// System notifications. Every listener has its own queue and area mask and
// receives every notification of its areas, in the order they were posted:
// several subsystems listen at once and all must see the same events.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/xapi/xapi_types.h"

// Area bits of a listener mask. A notification id carries its area in bits
// 25-30; the listener hears it when bit (1 << area) of its mask is set.
inline constexpr uint64_t XNOTIFY_SYSTEM = 0x00000001;
inline constexpr uint64_t XNOTIFY_LIVE = 0x00000002;
inline constexpr uint64_t XNOTIFY_FRIENDS = 0x00000004;
inline constexpr uint64_t XNOTIFY_CUSTOM = 0x00000008;
inline constexpr uint64_t XNOTIFY_XMP = 0x00000020;
inline constexpr uint64_t XNOTIFY_MSGR = 0x00000040;
inline constexpr uint64_t XNOTIFY_PARTY = 0x00000080;
inline constexpr uint64_t XNOTIFY_ALL = 0x000000EF;

// The system interface (guide) opened (parameter non-zero) or closed (0).
inline constexpr DWORD XN_SYS_UI = 0x00000009;
inline constexpr DWORD XN_SYS_SIGNINCHANGED = 0x0000000A;
inline constexpr DWORD XN_SYS_STORAGEDEVICESCHANGED = 0x0000000B;
inline constexpr DWORD XN_SYS_PROFILESETTINGCHANGED = 0x0000000E;
inline constexpr DWORD XN_SYS_INPUTDEVICESCHANGED = 0x00000012;
// The player took an invite (the parameter: the user); the platform's name.
inline constexpr DWORD XN_LIVE_INVITE_ACCEPTED = 0x02000002;  // NOLINT(readability-identifier-naming)
// The console's network link went down (parameter 0) or came up (non-zero).
inline constexpr DWORD XN_LIVE_LINK_STATE_CHANGED = 0x02000003;

// Creates a listener for the areas of the mask; null when the mask is 0. A
// listener of the system area starts with one XN_SYS_SIGNINCHANGED queued
// (parameter: bit u set for each signed-in user u), as on the console.
HANDLE XNotifyCreateListener(uint64_t areas);
// The system-side form; `reserved` is ignored. Fails (null) with an error
// armed with InjectError("XamNotifyCreateListener", ...).
HANDLE XamNotifyCreateListener(uint64_t areas, DWORD reserved = 0);
// Polls the system screens first (runtime/xapi/xui.h). Takes the oldest
// queued notification (with `filter` non-zero: the oldest
// with that id, leaving the others queued). TRUE when one was taken; id and
// parameter are written only then (either pointer may be null).
BOOL XNotifyGetNext(HANDLE listener, DWORD filter, DWORD* id, uintptr_t* param);

namespace zorn::xapi {

// Notifications a listener keeps; past this the oldest is dropped. Far
// above any burst the console posts between two reads (tests post 400 from
// two threads at once), still a bound for a listener that never drains.
inline constexpr size_t kNotificationQueueLimit = 1024;

// The area bit (in listener-mask form) of a notification id.
uint64_t NotificationAreaBit(DWORD id);
// Queues a notification on every live listener of its area. Used by tests
// and by the other stand-ins (device selector, sign-in ...).
void PostNotification(DWORD id, uintptr_t param);
// Number of notifications waiting on a listener (0 for an unknown handle).
size_t PendingNotificationCount(HANDLE listener);

}  // namespace zorn::xapi
