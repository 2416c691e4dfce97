/*
 * Has the platform verify a list of texts in one overlapped request. Validate does the preparation
 * as well as the checking: it fills the text records, their blocks and the response block, all of
 * which Start only passes on, so it must run first. The blocks are known to the platform by
 * handles, and they stay registered until the destructor. GetResults then matches the answers to
 * the texts by position.
 */
#include "online/tasks/text_verify_task.h"

#include <cstring>
#include <vector>

#include "base/blob.h"
#include "base/utf8.h"
#include "online/online_data.h"
#include "online/requests/title_task_records.h"
#include "online/root/online_alloc.h"
#include "online/services/record_arrays.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xprofile.h"

namespace {
constexpr uint32_t kResponseHeaderBytes = 6;  // u16 count, u32 handle of the answers
}  // namespace

bool TextVerifyUtf16(const char* text, std::vector<uint16_t>* out) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const size_t size = std::strlen(text);
  for (size_t at = 0; at < size;) {
    uint32_t c = 0;
    if (!DecodeUtf8(bytes, size, &at, &c)) return false;
    // Code points above the 16-bit range become a surrogate pair. U+1F600 leaves 0xF600 after the
    // subtraction, which gives 0xD83D and 0xDE00.
    if (c >= 0x10000) {
      c -= 0x10000;
      out->push_back(uint16_t(0xD800 + (c >> 10)));
      out->push_back(uint16_t(0xDC00 + (c & 0x3FF)));
    } else {
      out->push_back(uint16_t(c));
    }
  }
  return true;
}

uint32_t TextRecordGrow(TextRecordArray* array, uint32_t step) { return PtrVectorGrow(array, step); }

uint32_t TextRecordAppend(TextRecordArray* array, const TextRecord* record) {
  return PtrVectorPushBack(array, record);
}

TextVerifyTask::TextVerifyTask(TaskMessage* params) : OnlineTask(params, kTaskDefaultTimeout) {}

TextVerifyTask::~TextVerifyTask() {
  // The worker (destroyed after this body) is stopped first: the request
  // and the blocks it names stay until then.
  StopTaskWorkItem(&cancelWorker);
  // Each handle is released before the memory it names is freed. The loops also cover a Validate
  // that stopped halfway, since the two arrays hold just what was added.
  for (uint32_t i = 0; i < texts.count; ++i) zorn::xapi::ReleaseMessageBlock(texts.data[i].textHandle);
  for (uint32_t i = 0; i < textBlocks.count; ++i) OnlineFreeAlt(textBlocks.data[i]);
  PtrVectorFree(&textBlocks);
  PtrVectorFree(&texts);
  if (responseHandle != 0) zorn::xapi::ReleaseMessageBlock(responseHandle);
  if (response != nullptr) OnlineFreeAlt(response);
  response = nullptr;
}

uint32_t TextVerifyTask::Validate() {
  const auto* params = dynamic_cast<const TextVerifyParams*>(GetParams());
  if (params == nullptr || ParamsKind() != kTextVerifyTaskKind) {
    SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  for (uint32_t i = 0; i < params->texts.count; ++i) {
    std::vector<uint16_t> units;
    // The length must fit the record's 16-bit wStringSize, hence the limit of 65535 units; a
    // character stored as a surrogate pair counts as two.
    if (!TextVerifyUtf16(OnlineStringText(&params->texts.data[i]), &units) || units.size() > 0xFFFF) {
      SetResult(kTaskResultBadParams, 0);
      return 0;
    }
    // Three units take 8 bytes: six for the text and two behind it. An empty text still gets a
    // block of 2 bytes.
    const uint32_t bytes = uint32_t(units.size()) * 2 + 2;
    uint8_t* block = AllocTaskBuffer(bytes);
    // Once the push succeeds the destructor owns the block; until then it has to be freed here.
    // The handle below follows the same rule with the texts array.
    if (block == nullptr || !PtrVectorPushBack(&textBlocks, &block)) {
      if (block != nullptr) OnlineFreeAlt(block);
      SetResult(kTaskResultNoMemory, 0);
      return 0;
    }
    for (size_t u = 0; u < units.size(); ++u) StoreBE16(block + 2 * u, units[u]);
    TextRecord record;
    record.wStringSize = WORD(units.size());
    record.textHandle = zorn::xapi::RegisterMessageBlock(block, bytes);
    if (record.textHandle == 0 || !TextRecordAppend(&texts, &record)) {
      if (record.textHandle != 0) zorn::xapi::ReleaseMessageBlock(record.textHandle);
      SetResult(kTaskResultNoMemory, 0);
      return 0;
    }
  }
  // Room for one 32-bit answer per text behind the header: three texts need 6 + 12 = 18 bytes.
  responseSize = kResponseHeaderBytes + 4 * texts.count;
  response = AllocTaskBuffer(responseSize);
  if (response == nullptr) {
    SetResult(kTaskResultNoMemory, 0);
    return 0;
  }
  responseHandle = zorn::xapi::RegisterMessageBlock(response, responseSize);
  if (responseHandle == 0) {
    SetResult(kTaskResultNoMemory, 0);
    return 0;
  }
  return 1;
}

uint32_t TextVerifyTask::Start() {
  // Cleared before the early return for an empty list, so that Process does not find the request
  // pending.
  request = OVERLAPPED{};
  // Nothing to verify: the empty answer is complete as it is.
  if (texts.count == 0) return 1;
  const auto* params = static_cast<const TextVerifyParams*>(GetParams());
  const uint32_t r = XStringVerify(0, OnlineStringText(&params->text), texts.count, texts.data, responseSize,
                                   responseHandle, &request);
  if (r == 0 || r == ERROR_IO_PENDING) {
    StartTimer();
    return 1;
  }
  SetResult(TranslateError(r), r);
  return 2;
}

uint32_t TextVerifyTask::Process() {
  // A cancel that ended on the worker answers 1, one that ended here 2.
  const bool onWorker = cancelWorker.started != 0;
  switch (CancelOnTimeOut(this, &cancelWorker, &request, true)) {
    case CancelState::Running:
      return 0;
    case CancelState::Ended:
      return onWorker ? 1 : 2;
    case CancelState::None:
      break;
  }
  return request.Internal == ERROR_IO_PENDING ? 0 : 1;
}

uint32_t TextVerifyTask::GetResults(void* results) {
  auto* out = static_cast<TaskMessage*>(results);
  auto* words =
      out != nullptr && out->typeCode == kTextVerifyTaskKind ? dynamic_cast<TextVerifyResult*>(out) : nullptr;
  if (words == nullptr) {
    SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  // The count must match the texts sent and the answers fit the block.
  const uint32_t count = response != nullptr ? LoadBE16(response) : 0;
  // The sum is done in 64 bits so that a large count cannot wrap around and pass the check.
  if (count != texts.count || kResponseHeaderBytes + 4 * uint64_t(count) > responseSize) {
    SetResult(kTaskResultFailed, 0);
    return 0;
  }
  // The answers are where the record's handle names them (the service's
  // own block), else right behind the header; either read within its block.
  std::vector<uint8_t> answers(size_t(count) * 4);
  const uint32_t answersHandle = response != nullptr ? LoadBE32(response + 2) : 0;
  // With no texts there is nothing to read. Otherwise a handle that cannot be read in full falls
  // back to the bytes behind the header, whose length was checked above.
  if (count != 0 && !zorn::xapi::ReadMessageBlock(answersHandle, 0, answers.data(), answers.size()))
    std::memcpy(answers.data(), response + kResponseHeaderBytes, answers.size());
  for (uint32_t i = 0; i < count; ++i) {
    // The sense is inverted: the service's 0 means accepted. Answers of 0, 5, 0 become the flags
    // 1, 0, 1.
    const uint32_t flag = LoadBE32(answers.data() + 4 * i) == 0 ? 1u : 0u;
    if (!PtrArrayAppend(&words->words, &flag)) {
      SetResult(kTaskResultNoMemory, 0);
      return 0;
    }
  }
  return 1;
}
