// Lets the program end at once without cutting a save in half: storage
// writers mark their writes, and the hard exit waits (bounded) for them.
#pragma once

#include <chrono>

namespace zorn {

void BeginStorageWrite();
void EndStorageWrite();
// True when no write is in progress, waiting at most `timeout` for that.
bool WaitForStorageWrites(std::chrono::milliseconds timeout);
int StorageWritesInProgress();

class StorageWriteScope {
 public:
  StorageWriteScope() { BeginStorageWrite(); }
  ~StorageWriteScope() { EndStorageWrite(); }
  StorageWriteScope(const StorageWriteScope&) = delete;
  StorageWriteScope& operator=(const StorageWriteScope&) = delete;
};

}  // namespace zorn
