// Title-storage blocks as the download delivers them: converted in place on
// their own, and taken by the task manager's download poll.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "screens/services/system_task_manager.h"
#include "screens/services/tasks/title_storage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> block(data, data + size);
  ConvertTitleStorageBlock(block.data(), block.size());

  auto manager = std::make_unique<SystemTaskManager>();
  const size_t delivered = std::min<size_t>(size, kDownloadBufferBytes);
  std::memcpy(manager->downloadBuffer, data, delivered);
  manager->downloadResults.dwBytesTotal = static_cast<uint32_t>(size);
  manager->downloadOverlapped.Internal = 0;
  manager->PollTitleStorageDownload();
  return 0;
}
