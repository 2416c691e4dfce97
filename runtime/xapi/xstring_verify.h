// The console's text verification (XStringVerify): texts are checked
// against the service's list of texts it does not allow. The request goes to
// the system through XMsgStartIORequest (kXmsgStringApp, kXmsgStringVerify)
// with a big-endian block whose references are message-block handles
// (runtime/xapi/xmisc.h), never host addresses:
//   flags, locale handle, string count, result size, result handle, then per
//   string its length in UTF-16 units (u16, two bytes of padding) and the
//   handle of its big-endian UTF-16 text.
// It answers ERROR_IO_PENDING and completes like the other asynchronous
// user-service requests (QueueMessageCompletion): on success the result
// record (10 bytes: u16 answer count, u32 handle of the answers, one u32 per
// text, 0 = passed) is written into the result block at completion, not
// before; a cancelled request writes nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/xapi/xapi_types.h"

// The system service 0xFC (text verification and storage requests); 0xFB
// is the session service.
inline constexpr DWORD kXmsgStringApp = 252;
inline constexpr DWORD kXmsgStringVerify = 0xB0011;
inline constexpr size_t kStringVerifyResultBytes = 10;

struct STRING_DATA {
  WORD wStringSize = 0;     // UTF-16 units
  uint32_t textHandle = 0;  // message-block handle of the big-endian text
};

// ERROR_INVALID_PARAMETER (nothing sent) for missing records, a zero count,
// a result size below kStringVerifyResultBytes or handles that do not cover
// their data; else what XMsgStartIORequest answers.
DWORD XStringVerify(DWORD flags, const char* locale, DWORD count, const STRING_DATA* strings,
                    DWORD resultSize, uint32_t resultHandle, OVERLAPPED* overlapped);

namespace zorn::xapi {

// Texts the service rejects: a text is rejected when it contains one of
// them, ignoring ASCII case. Empty by default.
void SetDeniedTexts(const std::vector<std::string>& texts);
// The texts of the verifications started, in UTF-8.
std::vector<std::string> VerifiedTexts();
// Copies `size` bytes at `offset` of a registered block; false when the
// handle does not cover them.
bool ReadMessageBlock(uint32_t handle, size_t offset, void* out, size_t size);
void ResetStringVerifyForTests();

}  // namespace zorn::xapi
