// What the platform's enumeration buffers do to the tasks that read them:
// the storage enumeration's block (selector 0), a page of friend records
// with a claimed count (selector 1), and the peer session lookup's presence
// records with the search results block behind them (selector 2). Made and
// freed per input; the heap must be empty afterwards and no task may
// deliver more records than its buffer holds.
//
// Input: u8 selector; selector 1: u8 claimed count, then the records;
// selector 2: u8 peer count (1..8) and u16 big-endian presence bytes, the
// presence records, then the search block; selector 0: the block.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_online_heap.h"
#include "online/requests/plain_task_records.h"
#include "online/requests/task_records.h"
#include "online/root/online_alloc.h"
#include "online/root/online_object.h"
#include "online/tasks/friend_list_task.h"
#include "online/tasks/peer_session_lookup_task.h"
#include "online/tasks/storage_tasks.h"

namespace {

void RunStorage(const uint8_t* data, size_t size) {
  FuzzTaskResults<StorageEnumerateTask, StorageEnumerateMessage>(
      data, size, &StorageEnumerateTask::results, &StorageEnumerateTask::resultsSize,
      [size](StorageEnumerateTask* task) {
        StorageEnumerateReply out;
        if (task->GetResults(&out) == 1 && uint64_t(out.records.count) * 65 > size) __builtin_trap();
      });
}

void RunFriends(const uint8_t* data, size_t size) {
  if (size < 1) return;
  auto* task = FuzzNewTask<FriendListTask, FriendListMessage>();
  if (task == nullptr) return;
  task->buffer = FuzzOnlineBlock(data + 1, size - 1);
  if (task->buffer != nullptr) {
    task->bufferSize = uint32_t(size - 1);
    // The count as Finish bounds it.
    task->entryCount = data[0] < task->bufferSize / 196 ? data[0] : task->bufferSize / 196;
    FriendListReply out;
    if (task->GetResults(&out) == 1 && out.entries.entries.count > task->entryCount) __builtin_trap();
  }
  OnlineDelete(task, 1);
}

void RunPeerLookup(const uint8_t* data, size_t size) {
  if (size < 3) return;
  const uint32_t peers = (data[0] & 7u) + 1;
  const size_t presence = size_t(data[1]) << 8 | data[2];
  if (presence > size - 3) return;
  auto* task =
      FuzzNewTask<PeerSessionLookupTask, PeerSessionLookupMessage>([&](PeerSessionLookupMessage* params) {
        for (uint32_t i = 0; i < peers; ++i) {
          const Id64 id(0x100 + i);
          RefVectorPushBack(&params->ids, &id);
        }
      });
  if (task == nullptr) return;
  if (task->Validate() == 1) {
    task->presenceBuffer = FuzzOnlineBlock(data + 3, presence);
    task->presenceBytes = uint32_t(presence);
    task->searchResults = FuzzOnlineBlock(data + 3 + presence, size - 3 - presence);
    task->searchBytes = uint32_t(size - 3 - presence);
    for (uint32_t i = 0; i < peers; ++i) task->peerFlags[i] = kPeerInSession;
    task->sessionIdCount = 1;
    if (task->presenceBuffer != nullptr && task->searchResults != nullptr) {
      PeerSessionLookupReply out;
      if (task->GetResults(&out) == 1 && out.records.count != peers) __builtin_trap();
    }
  }
  OnlineDelete(task, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FrameworkHeap* heap = FuzzOnlineHeap(4u << 20);
  if (size < 1 || size > 16384) return 0;
  switch (data[0] % 3) {
    case 0:
      RunStorage(data + 1, size - 1);
      break;
    case 1:
      RunFriends(data + 1, size - 1);
      break;
    default:
      RunPeerLookup(data + 1, size - 1);
      break;
  }
  if (heap->usedBytes != 0) __builtin_trap();
  return 0;
}
