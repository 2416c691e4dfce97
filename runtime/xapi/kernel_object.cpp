#include "runtime/xapi/kernel_object.h"

#include <map>
#include <mutex>

namespace zorn::xapi {
namespace {

std::mutex gTableMutex;
std::map<uintptr_t, std::shared_ptr<KernelObject>> gTable;
// Handles are multiples of 4 counting up and are not reused, like the
// console's, so a stale handle never names a newer object.
uintptr_t gNextHandle = 0x1000;

}  // namespace

DWORD KernelObject::Wait(DWORD, bool) { return WAIT_FAILED; }

HANDLE InsertHandle(std::shared_ptr<KernelObject> object) {
  std::lock_guard lock(gTableMutex);
  uintptr_t value = gNextHandle;
  gNextHandle += 4;
  gTable.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle) {
  std::lock_guard lock(gTableMutex);
  auto it = gTable.find(reinterpret_cast<uintptr_t>(handle));
  return it == gTable.end() ? nullptr : it->second;
}

bool RemoveHandle(HANDLE handle) {
  std::shared_ptr<KernelObject> released;  // destroyed outside the lock
  std::lock_guard lock(gTableMutex);
  auto it = gTable.find(reinterpret_cast<uintptr_t>(handle));
  if (it == gTable.end()) return false;
  released = std::move(it->second);
  gTable.erase(it);
  return true;
}

size_t OpenHandleCount() {
  std::lock_guard lock(gTableMutex);
  return gTable.size();
}

}  // namespace zorn::xapi

BOOL CloseHandle(HANDLE handle) {
  if (!zorn::xapi::RemoveHandle(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
