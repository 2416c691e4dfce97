// What peers' voice chat messages do to the voice chat manager: a manager
// with a local member and two remote members takes each record as a peer
// message (kinds 4, 5, 6 and others, from a known or unknown sender, any
// length, empty ones included), and every few records appends local voice
// and pumps. Made and freed per input; the heap must be empty afterwards,
// the received queue never above its capacity and no member's outgoing
// voice beyond what was appended.
//
// Input: records {u8 kind, u8 sender (0 local, 1 and 2 remotes, others
// unknown), u8 length, bytes}.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_online_heap.h"
#include "online/root/framework_heap.h"
#include "online/services/hub_events.h"
#include "online/services/voice_chat_manager.h"
#include "online/services/voice_containers.h"

namespace {

void RunVoiceInput(const uint8_t* data, size_t size) {
  VoiceChatManager* voice = CreateVoiceChatManager();
  if (voice == nullptr) return;
  const uint64_t ids[3] = {0x0009000000000001ull, 0xA1, 0xB2};
  voice->AddMember(1, 0, Id64(ids[0]));
  voice->AddMember(0, 0, Id64(ids[1]));
  voice->AddMember(0, 0, Id64(ids[2]));
  voice->localRegistered = 1;
  uint32_t appended = 0;
  size_t at = 0;
  for (uint32_t n = 0; at + 3 <= size; ++n) {
    const uint32_t kind = data[at];
    const uint8_t who = data[at + 1];
    const uint32_t length = data[at + 2];
    at += 3;
    const uint32_t have = uint32_t(size - at) < length ? uint32_t(size - at) : length;
    const Id64 sender(who < 3 ? ids[who] : 0x5000 + who);
    const PeerMessageEvent event(kind, sender, have != 0 ? data + at : nullptr, have);
    voice->OnHubEvent(&event);
    at += have;
    if (voice->incoming.count > voice->incoming.capacity) __builtin_trap();
    if (n % 4 == 3) {
      voice->AppendLocalVoice(data, uint32_t(size < 64 ? size : 64));
      appended += uint32_t(size < 64 ? size : 64);
      voice->Pump();
    }
    for (uint32_t i = 0; i < voice->remotes.count; ++i)
      if (voice->remotes.data[i].outgoing.length > appended) __builtin_trap();
  }
  DestroyVoiceChatManager();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return RunLeavingHeapEmpty(FuzzOnlineHeap(4u << 20), data, size, 8192, RunVoiceInput);
}
