/*
 * Sends one text to the console's verification service and turns the answer into passed or not
 * passed. StartTextVerify converts the text, registers the text and result blocks as handles and
 * issues the overlapped call; the update then polls once a frame while waiting and cancels once
 * the frame limit is passed. Both ways out clear busy, release the blocks and set the finished
 * state, which EndTextVerify needs before it resets the request for the next start.
 */
#include "screens/frontend/text_verify_request.h"

#include <cstring>
#include <new>

#include "base/blob.h"
#include "base/utf8.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xmisc.h"

namespace tvd = frontend_data;

namespace {

// The text as big-endian UTF-16 into the buffer, cut to the units that fit
// before the terminator (never a lone half of a pair); answers the units.
size_t ConvertVerifyText(const char* utf8, uint8_t* out, size_t capacityUnits) {
  const auto* s = reinterpret_cast<const unsigned char*>(utf8);
  // One unit is held back for the terminator.
  const size_t limit = capacityUnits - 1;
  const size_t size = std::strlen(utf8);
  size_t n = 0;
  for (size_t i = 0; i < size;) {
    uint32_t c = 0;
    // A malformed sequence becomes U+FFFD and the reading goes on a byte later.
    if (!DecodeUtf8(s, size, &i, &c)) c = 0xFFFD;
    // A code point above the 16-bit range takes two units: U+1F600 less 0x10000 is 0xF600, giving
    // 0xD83D and 0xDC00 + 0x200 = 0xDE00. The room for both is checked before either is written.
    if (c >= 0x10000) {
      if (n + 2 > limit) break;
      StoreBE16(out + 2 * n++, uint16_t(0xD800 + ((c - 0x10000) >> 10)));
      StoreBE16(out + 2 * n++, uint16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      if (n + 1 > limit) break;
      StoreBE16(out + 2 * n++, uint16_t(c));
    }
  }
  StoreBE16(out + 2 * n, 0);
  return n;
}

// Runs after an answer, after a cancel, on reset and in the destructor; clearing the pointer and
// both handles keeps a later call from freeing the same buffer twice.
void FreeVerifyResult(TextVerifyRequest* r) {
  if (r->resultBuffer != nullptr) HeapFree(r->resultBuffer, 0);
  r->resultBuffer = nullptr;
  zorn::xapi::ReleaseMessageBlock(r->resultHandle);
  zorn::xapi::ReleaseMessageBlock(r->stringRecord.textHandle);
  r->resultHandle = 0;
  r->stringRecord.textHandle = 0;
}

void PollTextVerify(TextVerifyRequest* r) {
  // The service still owns the result block and the overlapped record while the status is pending,
  // so neither is read nor released yet.
  if (r->overlapped.Internal == ERROR_IO_PENDING) return;
  DWORD transferred = 0;
  if (XGetOverlappedResult(&r->overlapped, &transferred, FALSE) == ERROR_SUCCESS &&
      r->resultBuffer != nullptr) {
    // The result record holds a 16-bit count at byte 0 and the 32-bit handle of the answers at
    // byte 2, both big-endian. An answer of 0 means passed; a failed call, a count of 0 or an
    // unreadable answer all give 0 in result.
    const ByteView record(r->resultBuffer, tvd::kTextVerifyResultBytes);
    const uint32_t answers = record.BE32(2).value_or(0);
    uint8_t answer[4] = {1, 0, 0, 0};  // not passed unless the service says so
    const bool read = record.BE16(0).value_or(0) >= 1 && zorn::xapi::ReadMessageBlock(answers, 0, answer, 4);
    r->result = read && LoadBE32(answer) == 0 ? 1 : 0;
  } else {
    r->result = 0;
  }
  r->busy = 0;
  // Comes last because the answer is read through blocks that this releases.
  FreeVerifyResult(r);
}

void CancelTextVerify(TextVerifyRequest* r) {
  // Any other status leaves the state at kCancel with busy set, so the next update tries again and
  // the buffers stay alive meanwhile.
  const DWORD status = XMsgCancelIORequest(&r->overlapped, TRUE);
  // Nothing pending any more counts as cancelled as well.
  if (status != ERROR_SUCCESS && status != ERROR_NOT_FOUND) return;
  r->result = 0;
  r->busy = 0;
  r->timedOut = 1;
  if (r->state < TextVerifyRequest::kFinished) r->state = TextVerifyRequest::kFinished;
  FreeVerifyResult(r);
}

// Updates 1 to 600 poll; update 601 only moves to kCancel, and the cancel itself happens in update
// 602.
void StepTextVerifyWait(TextVerifyRequest* r) {
  if (r->busy == 0) return;
  ++r->waitFrames;
  if (r->waitFrames <= tvd::kTextVerifyWaitFrames) {
    PollTextVerify(r);
    if (r->busy == 0 && r->state < TextVerifyRequest::kFinished) r->state = TextVerifyRequest::kFinished;
  } else if (r->state < TextVerifyRequest::kCancel) {
    r->state = TextVerifyRequest::kCancel;
  }
}

}  // namespace

TextVerifyRequest::TextVerifyRequest(HandlerGroup group, int32_t heapIndex)
    : FrameHandler(group, 1), heapIndex(heapIndex) {}

TextVerifyRequest::~TextVerifyRequest() {
  if (busy != 0) (void)XMsgCancelIORequest(&overlapped, TRUE);
  FreeVerifyResult(this);
}

void TextVerifyRequest::Run() { UpdateTextVerifyRequest(this); }

TextVerifyRequest* InitTextVerifyRequest(void* storage, HandlerGroup group, int32_t heapIndex) {
  return new (storage) TextVerifyRequest(group, heapIndex);
}

void ResetTextVerifyRequest(TextVerifyRequest* r) {
  FreeVerifyResult(r);
  r->state = TextVerifyRequest::kIdle;
  r->busy = 0;
  r->result = 0;
  r->stringCount = 0;
  r->stringRecord = STRING_DATA{};
  r->resultSize = 0;
  r->overlapped = OVERLAPPED{};
  std::memset(r->text, 0, sizeof(r->text));
  r->waitFrames = 0;
  r->timedOut = 0;
}

uint32_t StartTextVerify(TextVerifyRequest* r, const char* text) {
  // A finished request is refused as well: its result stays readable until EndTextVerify resets
  // it.
  if (r == nullptr || text == nullptr || r->state > TextVerifyRequest::kIdle) return 0;
  r->state = TextVerifyRequest::kStarted;
  const size_t n = ConvertVerifyText(text, r->text, tvd::kTextVerifyUnits);
  r->stringRecord.wStringSize = uint16_t(n);
  // An empty text is not sent; the request is idle again so a later start
  // is not refused for ever.
  if (n == 0) {
    r->state = TextVerifyRequest::kIdle;
    return 0;
  }
  r->stringCount = 1;
  r->resultSize = tvd::kTextVerifyResultBytes;
  // The result block must come from the request's own heap; the caller's heap is put back before
  // returning.
  const uint32_t previousHeap = GetThreadHeap();
  SetThreadHeap(uint32_t(r->heapIndex));
  // The second allocator counts in units of 16 bytes, rounded up: 20 bytes become (20 + 15) / 16 =
  // 2 units.
  auto* block =
      static_cast<uint8_t*>(HeapAllocMode() != 0 ? HeapAlloc(uint32_t(r->resultSize), 0)
                                                 : HeapAllocUnits(uint32_t((r->resultSize + 15) / 16), 0));
  if (block != nullptr) std::memset(block, 0, size_t(r->resultSize));
  r->resultBuffer = block;
  // The registered length is n units of two bytes, without the terminator. A failed allocation
  // sends handle 0, and the poll then reports not passed because there is no result buffer.
  r->stringRecord.textHandle = zorn::xapi::RegisterMessageBlock(r->text, n * 2);
  r->resultHandle = block != nullptr ? zorn::xapi::RegisterMessageBlock(block, size_t(r->resultSize)) : 0;
  (void)XStringVerify(0, tvd::kTextVerifyLocale, uint32_t(r->stringCount), &r->stringRecord,
                      uint32_t(r->resultSize), r->resultHandle, &r->overlapped);
  r->busy = 1;
  if (r->state <= TextVerifyRequest::kStarted) r->state = TextVerifyRequest::kWaiting;
  SetThreadHeap(previousHeap);
  return 1;
}

uint32_t IsTextVerifyFinished(const TextVerifyRequest* r) {
  return r != nullptr && r->busy == 0 && r->state == TextVerifyRequest::kFinished ? 1 : 0;
}

uint32_t EndTextVerify(TextVerifyRequest* r) {
  if (r == nullptr || r->state != TextVerifyRequest::kFinished) return 0;
  ResetTextVerifyRequest(r);
  return 1;
}

// Idle, started and finished requests are left untouched, so the owner may keep updating between
// texts.
void UpdateTextVerifyRequest(TextVerifyRequest* r) {
  if (r == nullptr) return;
  if (r->state == TextVerifyRequest::kWaiting) {
    StepTextVerifyWait(r);
  } else if (r->state == TextVerifyRequest::kCancel) {
    CancelTextVerify(r);
  }
}

TextVerifyRequest* DestroyTextVerifyRequest(TextVerifyRequest* r, uint32_t flags) {
  return DeleteHeapObject(r, flags);
}
