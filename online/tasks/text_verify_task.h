// Kind 47: sends the game's texts to the console's text verification and
// reports, text by text, whether the service accepted it. Validate converts
// every text from UTF-8 to UTF-16 (big-endian, as the service reads it) and
// prepares the response block; Start sends the one request; Process waits,
// cancelling on the task's worker on a time-out or a cancel; GetResults
// turns the per-text answers into accepted flags (1 = accepted). The
// service's response is read within its own block only.
#pragma once

#include <cstdint>
#include <vector>

#include "online/online_array.h"
#include "online/requests/task_kinds.h"
#include "online/tasks/online_task.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xstring_verify.h"

// The platform's text descriptor (its length in UTF-16 units and the block
// handle of its text) and the owned text block behind it.
using TextRecord = STRING_DATA;
using TextRecordArray = OnlineArrayHead<TextRecord>;
// Strict UTF-8 to UTF-16 units (no terminator); false for a text that is
// not UTF-8 (the platform's conversion refuses it too).
bool TextVerifyUtf16(const char* text, std::vector<uint16_t>* out);
uint32_t TextRecordGrow(TextRecordArray* array, uint32_t step);
uint32_t TextRecordAppend(TextRecordArray* array, const TextRecord* record);

class TextVerifyTask : public OnlineTask {
 public:
  explicit TextVerifyTask(TaskMessage* params);
  ~TextVerifyTask() override;
  uint32_t Validate() override;
  uint32_t Start() override;
  uint32_t Process() override;
  // The result object of kind 47 (TextVerifyResult): one word per text.
  uint32_t GetResults(void* results) override;
  uint32_t ClassSpecific() override { return 0; }

  TaskWorkItem cancelWorker;
  OVERLAPPED request{};
  TextRecordArray texts{2, nullptr, 0, 0, 16};
  OnlineArrayHead<uint8_t*> textBlocks{2, nullptr, 0, 0, 16};  // the converted texts, owned
  uint32_t responseSize = 0;
  uint8_t* response = nullptr;  // owned
  uint32_t responseHandle = 0;
};
