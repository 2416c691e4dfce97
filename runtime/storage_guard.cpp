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

GuardState& guard() {
  static GuardState* g = new GuardState();  // used up to the hard exit
  return *g;
}

}  // namespace

void BeginStorageWrite() {
  std::lock_guard<std::mutex> lock(guard().mutex);
  ++guard().writes;
}

void EndStorageWrite() {
  std::lock_guard<std::mutex> lock(guard().mutex);
  if (guard().writes > 0 && --guard().writes == 0) guard().idle.notify_all();
}

bool WaitForStorageWrites(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(guard().mutex);
  return guard().idle.wait_for(lock, timeout, [] { return guard().writes == 0; });
}

int StorageWritesInProgress() {
  std::lock_guard<std::mutex> lock(guard().mutex);
  return guard().writes;
}

}  // namespace zorn
