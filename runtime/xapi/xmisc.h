// Small console calls: system messages, the debugger break and the file
// system cache size. None has an effect here beyond being recorded.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/xapi/xapi_types.h"

// Sends a message to a system component. Recorded (with a copy of the
// buffer); answers ERROR_SUCCESS.
DWORD XMsgStartIORequest(DWORD component, DWORD message, void* overlapped, void* buffer, DWORD size);
// Logged and counted; never stops the program.
void DbgBreakPoint();
// Sets the number of 4 KB elements of the file-system cache of a partition;
// recorded. Answers ERROR_SUCCESS.
DWORD FscSetCacheElementCount(DWORD partition, DWORD count);

namespace zorn::xapi {

struct RecordedMessage {
  DWORD component;
  DWORD message;
  std::vector<uint8_t> buffer;
};
std::vector<RecordedMessage> RecordedMessages();
int DbgBreakPointCount();
DWORD FscCacheElementCount();
void ResetMiscForTests();

}  // namespace zorn::xapi
