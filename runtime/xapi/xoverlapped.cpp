/*
 * Completes overlapped records either at once or after a scripted number of polls.
 * CompleteOverlapped looks up the script for the call name and either stores the result or queues
 * it, and PollPendingOperations later counts the queue down and stores what is due. One mutex
 * guards the scripts and the queue. The queue holds plain pointers to the callers' records, so a
 * record must stay alive until it completes or is cancelled.
 */
#include "runtime/xapi/xoverlapped.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct PendingOperation {
  OVERLAPPED* overlapped;
  DWORD error;
  DWORD count;
  int pollsLeft;
};

std::mutex gScriptedPendingMutex;
std::map<std::string, int, std::less<>> gScriptedPendingPolls;  // guarded by gScriptedPendingMutex
std::vector<PendingOperation> gScriptedPendingOperations;       // guarded by gScriptedPendingMutex

// Internal is written last because it is the status that ends the pending state; the count and
// extended error are in place by then.
void StoreScriptedOverlappedResult(OVERLAPPED* overlapped, DWORD error, DWORD count) {
  overlapped->InternalHigh = count;
  overlapped->dwExtendedError = error;
  overlapped->Internal = error;
}

}  // namespace

namespace zorn::xapi {

void SetPendingPolls(std::string_view api, int polls) {
  std::lock_guard lock(gScriptedPendingMutex);
  gScriptedPendingPolls[std::string(api)] = polls > 0 ? polls : 0;
}

int PendingPollsFor(std::string_view api) {
  std::lock_guard lock(gScriptedPendingMutex);
  auto it = gScriptedPendingPolls.find(api);
  return it != gScriptedPendingPolls.end() ? it->second : 0;
}

void CompleteOverlapped(std::string_view api, OVERLAPPED* overlapped, DWORD error, DWORD count) {
  if (overlapped == nullptr) return;
  std::lock_guard lock(gScriptedPendingMutex);
  // A record issued again replaces its older operation.
  std::erase_if(gScriptedPendingOperations,
                [overlapped](const PendingOperation& p) { return p.overlapped == overlapped; });
  auto it = gScriptedPendingPolls.find(api);
  // Looked up here rather than through PendingPollsFor, which would lock the mutex already held.
  const int polls = it != gScriptedPendingPolls.end() ? it->second : 0;
  if (polls <= 0) {
    StoreScriptedOverlappedResult(overlapped, error, count);
    return;
  }
  overlapped->InternalHigh = 0;
  overlapped->dwExtendedError = 0;
  overlapped->Internal = ERROR_IO_PENDING;
  gScriptedPendingOperations.push_back(PendingOperation{overlapped, error, count, polls});
}

void PollPendingOperations() {
  std::lock_guard lock(gScriptedPendingMutex);
  for (auto it = gScriptedPendingOperations.begin(); it != gScriptedPendingOperations.end();) {
    // With 2 polls scripted, the first poll leaves 1 and the second stores the result.
    if (--it->pollsLeft > 0) {
      ++it;
      continue;
    }
    StoreScriptedOverlappedResult(it->overlapped, it->error, it->count);
    it = gScriptedPendingOperations.erase(it);
  }
}

// Only drops the queue entry and leaves the record as it is; XCancelOverlapped writes the
// cancelled status itself.
bool CancelPendingOperation(const OVERLAPPED* overlapped) {
  std::lock_guard lock(gScriptedPendingMutex);
  return std::erase_if(gScriptedPendingOperations,
                       [overlapped](const PendingOperation& p) { return p.overlapped == overlapped; }) != 0;
}

size_t PendingOperationCount() {
  std::lock_guard lock(gScriptedPendingMutex);
  return gScriptedPendingOperations.size();
}

void ResetPendingOperations() {
  std::lock_guard lock(gScriptedPendingMutex);
  gScriptedPendingPolls.clear();
  gScriptedPendingOperations.clear();
}

}  // namespace zorn::xapi
