// What the text verification service's response does to the text
// verification task's results: a task with the input's number of texts is
// validated, its response block is overwritten with the input's bytes (the
// service's record: u16 count, u32 handle of the answers, the answers), and
// the results are taken. Made and freed per input; the heap must be empty
// afterwards and no more flags than texts may come out.
//
// Input: u8 text count (low 3 bits), then the response bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_online_heap.h"
#include "online/requests/title_task_records.h"
#include "online/root/framework_heap.h"
#include "online/root/online_object.h"
#include "online/tasks/text_verify_task.h"
#include "online/text_vector.h"

namespace {

FrameworkHeap* TextVerifyFuzzHeap() { return FuzzOnlineHeap(4u << 20); }

void RunTextVerifyInput(const uint8_t* data, size_t size) {
  if (size < 1) return;
  const uint32_t texts = data[0] & 7u;
  auto* task = FuzzNewTask<TextVerifyTask, TextVerifyParams>([&](TextVerifyParams* params) {
    for (uint32_t i = 0; i < texts; ++i) {
      OnlineString line(2);
      OnlineStringAssign(&line, "text");
      TextVectorPushBack(&params->texts, &line);
    }
  });
  if (task == nullptr) return;
  if (task->Validate() == 1 && task->response != nullptr) {
    const size_t n = size - 1 < task->responseSize ? size - 1 : task->responseSize;
    std::memcpy(task->response, data + 1, n);
    TextVerifyResult out;
    if (task->GetResults(&out) == 1 && out.words.count > texts) __builtin_trap();
  }
  OnlineDelete(task, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return RunLeavingHeapEmpty(TextVerifyFuzzHeap(), data, size, 4096, RunTextVerifyInput);
}
