#include "runtime/xapi/xmisc.h"

#include <mutex>

#include "runtime/logging.h"

namespace {

std::mutex gMiscMutex;
std::vector<zorn::xapi::RecordedMessage> gMessages;
int gBreaks = 0;
DWORD gCacheElements = 0;

}  // namespace

DWORD XMsgStartIORequest(DWORD component, DWORD message, void*, void* buffer, DWORD size) {
  zorn::xapi::RecordedMessage record{component, message, {}};
  if (buffer != nullptr && size != 0) {
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    record.buffer.assign(bytes, bytes + size);
  }
  std::lock_guard lock(gMiscMutex);
  gMessages.push_back(std::move(record));
  return ERROR_SUCCESS;
}

void DbgBreakPoint() {
  {
    std::lock_guard lock(gMiscMutex);
    ++gBreaks;
  }
  static const zorn::LogCategoryId category = zorn::RegisterLogCategory("kernel");
  ZORN_LOG(category, spdlog::level::warn, "DbgBreakPoint: the title asked for the debugger; going on");
}

DWORD FscSetCacheElementCount(DWORD, DWORD count) {
  std::lock_guard lock(gMiscMutex);
  gCacheElements = count;
  return ERROR_SUCCESS;
}

namespace zorn::xapi {

std::vector<RecordedMessage> RecordedMessages() {
  std::lock_guard lock(gMiscMutex);
  return gMessages;
}

int DbgBreakPointCount() {
  std::lock_guard lock(gMiscMutex);
  return gBreaks;
}

DWORD FscCacheElementCount() {
  std::lock_guard lock(gMiscMutex);
  return gCacheElements;
}

void ResetMiscForTests() {
  std::lock_guard lock(gMiscMutex);
  gMessages.clear();
  gBreaks = 0;
  gCacheElements = 0;
}

}  // namespace zorn::xapi
