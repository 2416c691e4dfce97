/*
 * Passes the front end's calls on to the online root and the user record table, and keeps the
 * small state they share: the active user, the statistics word, the reset count and the session
 * this layer made. The session and the side object each have a create and free pair, and creating
 * twice makes no second object. Queries answer 0 while the object they read is absent.
 */
#include "online/front_end_wrappers.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "online/front_end_state.h"
#include "online/frontend/online_layer.h"
#include "online/online_data.h"
#include "online/online_session.h"
#include "online/root/online_root.h"

namespace {

int32_t gActiveUser = -1;
int32_t gStatsAccess = 1;
uint32_t gDescriptorResets = 0;
OnlineMatchSession* gMadeSession = nullptr;

}  // namespace

int32_t ForwardByteToRootEntry(int32_t, int32_t userIndex) {
  // The library's user manager takes the byte as its active user index; the
  // entry answers nothing (0), as without the library.
  gActiveUser = userIndex;
  // Only the low byte reaches the root: an index of -1 goes out as 255, while `gActiveUser` keeps
  // -1.
  if (OnlineRoot* root = RootServiceGet()) root->ApiSetActiveUserIndex(uint8_t(userIndex));
  return 0;
}

int32_t OnlineRootActiveUser() { return gActiveUser; }

OnlineMatchSession* CreateOnlineSessionObject() {
  // An existing object is returned without being noted in `gMadeSession`, so the free will not
  // destroy one that other code set up.
  if (gOnlineSessionObject != nullptr) return gOnlineSessionObject;
  EnsureOnlineMatchSession();
  gMadeSession = gOnlineMatchSession;
  return gMadeSession;
}

void FreeOnlineSessionObject() {
  // Only an object this layer made is freed; one set up by other code is
  // let go without freeing.
  if (gOnlineSessionObject != nullptr && gOnlineSessionObject == gMadeSession) DestroyOnlineMatchSession();
  gMadeSession = nullptr;
  gOnlineSessionObject = nullptr;
}

OnlineSideObject* gOnlineSideObject = nullptr;

int32_t CreateOnlineSideObject(int32_t a, int32_t b) {
  if (gOnlineSideObject != nullptr) return 0;
  ScopedThreadHeap heap(kOnlineSideObjectHeap);
  gOnlineSideObject = NewHeapObject<OnlineSideObject>();
  if (gOnlineSideObject == nullptr) return 0;
  gOnlineSideObject->first = a;
  gOnlineSideObject->second = b;
  return 1;
}

void FreeOnlineSideObject() {
  if (gOnlineSideObject != nullptr) DeleteHeapObject(gOnlineSideObject, 1);
  gOnlineSideObject = nullptr;
}

int32_t HasOnlineStatsAccess() { return gOnlineLayer != nullptr ? gStatsAccess : 0; }

void SetOnlineStatsAccessForTests(int32_t access) { gStatsAccess = access; }

void ResetSessionDescriptor(OnlineMatchSession* session) {
  if (session != nullptr) ++gDescriptorResets;
}

uint32_t SessionDescriptorResets() { return gDescriptorResets; }

int32_t AnyUserRecordBusy() {
  const UserRecordTable* table = gUserRecordTable;
  if (table == nullptr) return 0;
  for (uint32_t word : table->stateWords) {
    // Only the value 1 counts as busy; a word of 2 or 3 does not.
    if (word == 1) return 1;
  }
  return 0;
}

int32_t QueryUserRecordWord(int32_t, int32_t index) {
  const UserRecordTable* table = gUserRecordTable;
  if (table == nullptr || index < 0 || index >= kUserRecordFlagCount) return 0;
  return int32_t(table->flagWords[index]);
}

int32_t RequestOnlineEntry(int32_t, int32_t) { return gOnlineLayer != nullptr ? 1 : 0; }
