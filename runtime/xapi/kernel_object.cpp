#include "runtime/xapi/kernel_object.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace zorn::xapi {
namespace {

// Never destroyed: title threads may still close or wait on handles while
// the program's static destructors run. Every thread looks handles up many
// times a frame (each event set, reset and wait): lookups share the lock
// and find the handle by hash.
struct HandleTable {
  std::shared_mutex mutex;
  std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects;
  // Handles are multiples of 4 counting up and are not reused, like the
  // console's, so a stale handle never names a newer object.
  uintptr_t next = 0x1000;
};
HandleTable& Table() {
  static HandleTable* table = new HandleTable();
  return *table;
}

}  // namespace

DWORD KernelObject::Wait(DWORD, bool) { return WAIT_FAILED; }

HANDLE InsertHandle(std::shared_ptr<KernelObject> object) {
  HandleTable& t = Table();
  std::lock_guard lock(t.mutex);
  uintptr_t value = t.next;
  t.next += 4;
  t.objects.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle) {
  HandleTable& t = Table();
  std::shared_lock lock(t.mutex);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
  return it == t.objects.end() ? nullptr : it->second;
}

bool RemoveHandle(HANDLE handle) {
  HandleTable& t = Table();
  std::shared_ptr<KernelObject> released;  // destroyed outside the lock
  std::lock_guard lock(t.mutex);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
  if (it == t.objects.end()) return false;
  released = std::move(it->second);
  t.objects.erase(it);
  return true;
}

size_t OpenHandleCount() {
  HandleTable& t = Table();
  std::shared_lock lock(t.mutex);
  return t.objects.size();
}

}  // namespace zorn::xapi

BOOL CloseHandle(HANDLE handle) {
  if (DWORD error = zorn::xapi::TakeInjectedError("CloseHandle")) {
    SetLastError(error);
    return FALSE;
  }
  if (auto object = zorn::xapi::LookupHandle(handle)) object->BeforeClose();
  if (!zorn::xapi::RemoveHandle(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
