// What a probed host's reply record does to the quality-of-service
// manager: the input is published as the reply data of a host listening in
// this process, a lookup of that host runs until it is reported, and the
// result's game bytes are checked against the reply. Made and freed per
// input; the heap must be empty afterwards, no platform block may stay out,
// and no result may carry more bytes than the reply held.
//
// Input: the reply record's bytes (two numbers and a byte block in the
// typed-value format, when well formed).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_online_heap.h"
#include "online/root/framework_heap.h"
#include "online/services/listener_registry.h"
#include "online/services/notification_hub.h"
#include "online/services/qos_manager.h"
#include "runtime/xapi/xnet.h"

namespace {

class QosReplyCheck : public HubListener {
 public:
  void OnHubEvent(const HubEvent* event) override {
    if (event->code != kHubEventQosResult) return;
    const auto* r = static_cast<const QosProbeResult*>(event);
    if (r->replyLength > limit || (r->replyLength != 0 && r->replyBytes == nullptr)) __builtin_trap();
    ++heard;
  }
  uint32_t limit = 0;
  int heard = 0;
};

void RunQosReplyInput(const uint8_t* data, size_t size) {
  QosManager* manager = CreateQosManager();
  ListenerRegistry* registry = CreateListenerRegistry();
  QosReplyCheck check;
  check.limit = uint32_t(size);
  if (manager != nullptr && registry != nullptr && registry->Add(&check)) {
    XNKID key;
    std::memset(key.ab, 0x51, sizeof(key.ab));
    XNetQosListen(&key, size != 0 ? data : nullptr, DWORD(size), 0,
                  XNET_QOS_LISTEN_ENABLE | XNET_QOS_LISTEN_SET_DATA);
    QosTargetList targets;
    QosTarget target;
    std::memset(target.sessionId, 0x51, sizeof(target.sessionId));
    QosTargetListAppend(&targets, target);
    QosStartLookups(manager, &targets);
    ListClear(&targets);
    for (int i = 0; i < 4; ++i) QosLookupsUpdate(manager);
    if (check.heard != 1) __builtin_trap();
    XNetQosListen(&key, nullptr, 0, 0, XNET_QOS_LISTEN_RELEASE);
  }
  DestroyListenerRegistry();
  DestroyQosManager();
  if (zorn::xapi::OutstandingQosBlocks() != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return RunLeavingHeapEmpty(FuzzOnlineHeap(4u << 20), data, size, 0xFFFF, RunQosReplyInput);
}
