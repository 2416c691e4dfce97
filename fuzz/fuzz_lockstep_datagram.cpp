// What peers send a lockstep session: datagrams on two connections of a
// three-console session (two participants, one observer) put into one of its
// session states, then polled, taken apart, advanced and delivered for a few
// frames. The manager is made and deleted per input; its heap must be empty
// afterwards.
//
// Input: u8 state selector, u8 frames, then records {u8 connection, u16
// length (big-endian), bytes}.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/blob.h"
#include "fuzz/fuzz_inbox_connection.h"
#include "fuzz/fuzz_online_heap.h"
#include "fuzz/fuzz_records.h"
#include "online/lockstep/lockstep_manager.h"
#include "online/root/framework_heap.h"
#include "online/root/online_alloc.h"
#include "online/root/online_object.h"

namespace {

FrameworkHeap* Heap() { return FuzzOnlineHeap(8u << 20); }

using FuzzConnection = FuzzInboxConnection;

struct StatePair {
  int32_t state;
  int32_t sub;
};
constexpr StatePair kStates[] = {{2, 1},  {2, 9},  {4, 2},  {5, 0}, {6, 0},  {7, 0},  {7, 5},   {7, 6},
                                 {7, 11}, {7, 12}, {7, 13}, {8, 0}, {-1, 0}, {11, 8}, {11, 10}, {9, 0}};

void RawSink(uint8_t, const uint8_t*, uint32_t) {}

void Run(const uint8_t* data, size_t size) {
  if (size < 2) return;
  const StatePair pair = kStates[data[0] % (sizeof(kStates) / sizeof(kStates[0]))];
  const int frames = 1 + data[1] % 4;
  std::vector<uint8_t> block(LockstepBufferBytes(2, 1));
  LockstepManager* lockstep = OnlineNew<LockstepManager>(5);
  if (lockstep == nullptr) return;
  {
    FuzzConnection a;
    FuzzConnection b;
    PeerConnection* list[2] = {&a, &b};
    if (LockstepConfigure(lockstep, 2, 1, data[0] & 0x80 ? 0 : 1, block.data(), uint32_t(block.size())) &&
        LockstepStart(lockstep, list, 2, 0)) {
      LockstepAddPeer(lockstep, 1, &a);
      LockstepAddPeer(lockstep, 2, &b);
      for (uint32_t i = 0; i < lockstep->peers.count; ++i) {
        lockstep->peers.data[i]->peerState = pair.state == 7 ? 6 : 4;
        lockstep->peers.data[i]->timeLimit = 0;
      }
      lockstep->lockstepState = pair.state;
      lockstep->subState = pair.sub;
      lockstep->inputDelay = 2;
      lockstep->sendPeriod = 1;
      lockstep->simFrame[0] = 1;
      lockstep->rawDataCallback = RawSink;
      ForEachFuzzRecord(data, size, 2, 1, [&](const uint8_t* header, const uint8_t* body, uint32_t length) {
        FuzzConnection* to = (header[0] & 1) ? &b : &a;
        to->inbox.emplace_back(body, body + length);
      });
      for (int f = 0; f < frames; ++f) {
        int32_t result = 0;
        LockstepUpdate(lockstep, &result);
        LockstepDeliverReceived(lockstep);
        LockstepSendPhase(lockstep);
        uint8_t out[255];
        for (uint8_t channel : {0, 50, 100, 200, 254})
          LockstepReadGameData(lockstep, channel, 1, out, sizeof(out));
      }
    }
    OnlineDelete(lockstep, 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return RunLeavingHeapEmpty(Heap(), data, size, 20000, Run);
}
