/*
 * Keeps one process-wide count of storage writes in progress, behind a mutex. Begin and end calls
 * move the count, and the end that brings it to 0 wakes those waiting for idle storage. Each begin
 * needs its own end, or a wait runs to its timeout.
 */
#include "runtime/storage_guard.h"

#include <condition_variable>
#include <mutex>

namespace zorn {
namespace {

struct GuardState {
  std::mutex mutex;
  std::condition_variable idle;
  int writes = 0;
};

GuardState& Guard() {
  static GuardState* g = new GuardState();  // used up to the hard exit
  return *g;
}

}  // namespace

void BeginStorageWrite() {
  std::lock_guard<std::mutex> lock(Guard().mutex);
  ++Guard().writes;
}

void EndStorageWrite() {
  std::lock_guard<std::mutex> lock(Guard().mutex);
  // Overlapping writes wake nobody until the last ends: 2 to 1 is silent, 1 to 0 notifies. An end
  // at 0 changes nothing, so the count never goes negative.
  if (Guard().writes > 0 && --Guard().writes == 0) Guard().idle.notify_all();
}

bool WaitForStorageWrites(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(Guard().mutex);
  // The predicate is tested under the lock, before waiting and after each wake-up, so a count
  // already at 0 returns true at once and a spurious wake-up does not end the wait.
  return Guard().idle.wait_for(lock, timeout, [] { return Guard().writes == 0; });
}

int StorageWritesInProgress() {
  std::lock_guard<std::mutex> lock(Guard().mutex);
  return Guard().writes;
}

}  // namespace zorn
