/*
 * Handles both sides of QoS probing: a platform listener that answers probes with a small reply
 * record, and lookups that probe a list of hosts and report on them. QosStartLookups queues a
 * lookup on the manager; QosLookupsUpdate then moves it one step per call through to-start,
 * running, reported and done, and drops it from the list. Results go to the listener registry, one
 * per host at most, guarded by the target's pending word. The platform's result block has a single
 * owner among copied lookups and is returned by QosLookupRelease, not by the destructor.
 */
#include "online/services/qos_manager.h"

#include <cstring>

#include "online/byte_block.h"
#include "online/root/online_alloc.h"
#include "online/root/online_instance.h"
#include "online/root/online_object.h"
#include "online/services/listener_registry.h"

namespace {
OnlineSingletonSlot<QosManager> gQosManager;

// Byte blocks of the reply record are 16-byte aligned.
constexpr uint8_t kQosBlockAlignment = 16;
// The platform listener's flags for a start (enable with reply data) and
// for new data alone.
constexpr DWORD kQosListenStartFlags = XNET_QOS_LISTEN_ENABLE | XNET_QOS_LISTEN_SET_DATA;

// Writes {wordA, wordB, block} into the buffer; 0 at the first failed write.
uint32_t WriteQosReply(TaggedBuffer* buffer, uint32_t wordA, uint32_t wordB, const ByteBlock* block) {
  // ReadQosEntry reads these three parts back in the same order, so a change here needs the same
  // change there. An empty block is still written, because the reader fails without one.
  if (!TaggedBufferWriteUInt(buffer, wordA)) return 0;
  if (!TaggedBufferWriteUInt(buffer, wordB)) return 0;
  return TaggedWriteTriple(block, buffer);
}

void FillQosResultFromTarget(QosProbeResult* result, const QosTarget& target) {
  // Copies everything out of the target, so the result does not depend on the lookup's list, which
  // is cleared on release.
  result->address = PeerAddress(target.address);
  std::memcpy(result->keyId.bytes, target.sessionId, kQosKeyIdBytes);
  std::memcpy(result->key.bytes, target.key, kQosKeyBytes);
}

void DeliverQosResult(const QosProbeResult* result) {
  // Without a registry the result is dropped, and the callers still clear the host's pending word:
  // there is no second delivery.
  ListenerRegistry* registry = GetListenerRegistry();
  if (registry != nullptr) registry->Deliver(result);
}

// A host's entry read into its result: the rates, the round trip and the
// game bytes of its reply record, when it was reached and sent data.
void ReadQosEntry(QosProbeResult* result, const XNQOSINFO& info, BYTE flags) {
  // The disabled word is set even for a host that was not reached. Both reached bits are needed
  // for the rest: a host that was contacted but sent no data keeps its initial rates and round
  // trip.
  result->disabled = (flags & XNET_XNQOSINFO_TARGET_DISABLED) != 0 ? 1 : 0;
  constexpr BYTE kReached = XNET_XNQOSINFO_TARGET_CONTACTED | XNET_XNQOSINFO_DATA_RECEIVED;
  if ((flags & kReached) != kReached) return;
  result->resultWord = 1;
  result->roundTrip = float(info.wRttMedInMsecs) * kQosRoundTripScale;
  result->downRate = info.dwDnBitsPerSec;
  result->upRate = info.dwUpBitsPerSec;
  // The reply is the remote host's: read only through its own count.
  TaggedBuffer reply(kQosAllocTag);
  ByteBlock block(kQosAllocTag);
  uint32_t skipped = 0;
  // The chain stops at the first part that is missing or cut short. The two leading words are read
  // only to get past them to the block.
  const bool read = info.pbData != nullptr && info.cbData != 0 &&
                    TaggedBufferAssign(&reply, info.pbData, info.cbData) != 0 &&
                    TaggedBufferReadUInt(&reply, &skipped) != 0 &&
                    TaggedBufferReadUInt(&reply, &skipped) != 0 && TaggedReadTriple(&block, &reply) != 0;
  if (read) {
    QosProbeResultSetData(result, block.data, block.size);
  } else {
    // An unreadable reply takes back the success word set above, but the measured round trip and
    // rates stay in the result.
    result->resultWord = 0;
    QosProbeResultSetData(result, nullptr, 0);
  }
}

// Reports every host still pending as not reached.
void ReportQosPendingAsUnreached(QosLookup* lookup) {
  for (auto* node = lookup->targets.head; node != nullptr; node = node->next) {
    if (node->value.pending == 0) continue;
    QosProbeResult result;
    FillQosResultFromTarget(&result, node->value);
    DeliverQosResult(&result);
    // Clearing the word is what keeps a later pass from reporting the same host twice.
    node->value.pending = 0;
  }
}

void QosLookupStartPlatform(QosLookup* lookup) {
  const uint32_t n = lookup->targets.count;
  // Entry i of the three arrays belongs to one host, and QosLookupCollect relies on result entry i
  // being that same host. No event handle is passed, so completion is found by polling. On a
  // refusal the state stays kQosLookupToStart, which is what brings the next update back here.
  const int r = XNetQosLookup(n, reinterpret_cast<const XNADDR* const*>(lookup->addressPtrs.data),
                              reinterpret_cast<const XNKID* const*>(lookup->idPtrs.data),
                              reinterpret_cast<const XNKEY* const*>(lookup->keyPtrs.data), 0, nullptr,
                              nullptr, 1, 0, 0, nullptr, &lookup->qosResult);
  if (r == 0 && lookup->qosResult != nullptr) {
    lookup->state = kQosLookupRunning;
    return;
  }
  lookup->qosResult = nullptr;
  // Refused: tried again next update until the time-out reports the hosts.
  if (TimerElapsed(&lookup->timer) > kQosLookupTimeoutSeconds) {
    ReportQosPendingAsUnreached(lookup);
    lookup->state = kQosLookupReported;
  }
}

void QosLookupCollect(QosLookup* lookup) {
  const XNQOS* block = lookup->qosResult;
  uint32_t done = 0;
  uint32_t i = 0;
  // The index moves in the loop header, so the continue statements below cannot put it out of step
  // with the list.
  for (auto* node = lookup->targets.head; node != nullptr; node = node->next, ++i) {
    if (node->value.pending == 0) {
      ++done;
      continue;
    }
    // The block's own count bounds what is read of it.
    if (block == nullptr || i >= block->cxnqos) continue;
    const XNQOSINFO& info = block->axnqosinfo[i];
    // The network stack may finish an entry on its own thread: its flags
    // are read first (acquire), the rest only once they say complete.
    const BYTE flags = __atomic_load_n(&info.bFlags, __ATOMIC_ACQUIRE);
    if ((flags & XNET_XNQOSINFO_COMPLETE) == 0) continue;
    QosProbeResult result;
    FillQosResultFromTarget(&result, node->value);
    ReadQosEntry(&result, info, flags);
    DeliverQosResult(&result);
    node->value.pending = 0;
  }
  // Counts just the hosts that were settled before this pass. If three hosts all complete in one
  // pass, done is 0 at its end and the lookup stays running; the next pass counts 3 and moves on.
  if (done == lookup->targets.count) {
    lookup->state = kQosLookupReported;
    return;
  }
  // Hosts that never answer are reported as not reached at the time-out.
  if (TimerElapsed(&lookup->timer) > kQosLookupTimeoutSeconds) {
    ReportQosPendingAsUnreached(lookup);
    lookup->state = kQosLookupReported;
  }
}

}  // namespace

uint32_t QosTargetListAppend(QosTargetList* list, const QosTarget& target) {
  return ListPushBack(list, target);
}

uint32_t QosTargetListAssign(QosTargetList* list, const QosTargetList* source) {
  // Without this test, assigning a list to itself would clear the source before the copy.
  if (list == source) return 1;
  list->allocTag = source->allocTag;
  ListClear(list);
  for (auto* node = source->head; node != nullptr; node = node->next) {
    // A failed push leaves the targets copied so far in the list: if the third of three fails, two
    // remain.
    if (!ListPushBack(list, node->value)) return 0;
  }
  return 1;
}

QosLookup::QosLookup() { targets.allocTag = kQosAllocTag; }

// The pointer arrays are rebuilt and not copied, because their entries point into the source's own
// list nodes. The platform block is shared by address, so only one of the two lookups may release
// it.
QosLookup::QosLookup(const QosLookup& source) {
  targets.allocTag = kQosAllocTag;
  state = source.state;
  QosTargetListAssign(&targets, &source.targets);
  qosResult = source.qosResult;
  timer = source.timer;
  QosLookupBuildPointers(this);
}

// Frees the lookup's own memory and leaves the platform block alone, since a copy may hold the
// same one. Whoever owns the block has to call QosLookupRelease first.
QosLookup::~QosLookup() {
  PtrVectorFree(&addressPtrs);
  PtrVectorFree(&idPtrs);
  PtrVectorFree(&keyPtrs);
  ListClear(&targets);
}

void QosLookup::Release() { QosLookupRelease(this); }

// Has to run again whenever the targets change, because the entries point into the list nodes. A
// failed push leaves the arrays shorter than the list, for example two addresses and one id for
// three targets, which QosLookupIsWhole detects.
uint32_t QosLookupBuildPointers(QosLookup* lookup) {
  PtrVectorFree(&lookup->addressPtrs);
  PtrVectorFree(&lookup->idPtrs);
  PtrVectorFree(&lookup->keyPtrs);
  for (auto* node = lookup->targets.head; node != nullptr; node = node->next) {
    const void* address = node->value.address;
    const void* id = node->value.sessionId;
    const void* key = node->value.key;
    if (!PtrVectorPushBack(&lookup->addressPtrs, &address)) return 0;
    if (!PtrVectorPushBack(&lookup->idPtrs, &id)) return 0;
    if (!PtrVectorPushBack(&lookup->keyPtrs, &key)) return 0;
  }
  return 1;
}

uint32_t QosLookupIsWhole(const QosLookup* lookup) {
  const uint32_t n = lookup->targets.count;
  return lookup->addressPtrs.count == n && lookup->idPtrs.count == n && lookup->keyPtrs.count == n ? 1 : 0;
}

void QosLookupRelease(QosLookup* lookup) {
  // Makes a second release harmless. After a first one the block pointer is null and the lists are
  // empty.
  if (lookup->state == kQosLookupReleased) return;
  // The block goes back to the platform while the arrays and targets it was started with still
  // exist; they are freed afterwards.
  if (lookup->qosResult != nullptr) XNetQosRelease(lookup->qosResult);
  PtrVectorFree(&lookup->addressPtrs);
  PtrVectorFree(&lookup->idPtrs);
  PtrVectorFree(&lookup->keyPtrs);
  ListClear(&lookup->targets);
  lookup->qosResult = nullptr;
  lookup->state = kQosLookupReleased;
}

// A reported lookup still counts as active, because it needs one more step to release its block.
uint32_t QosLookupIsActive(const QosLookup* lookup) {
  return lookup->state != kQosLookupReleased && lookup->state != kQosLookupDone ? 1 : 0;
}

uint32_t QosLookupFill(QosLookup* lookup, const QosTargetList* targets) {
  if (targets == nullptr || targets->count == 0) return 0;
  // Returns an earlier block before the lookup is reused. It also empties the lookup's own
  // targets, so the caller must pass a different list. If a later line fails, the state is still
  // released and QosLookupStep ignores the lookup.
  QosLookupRelease(lookup);
  if (!QosTargetListAssign(&lookup->targets, targets)) return 0;
  // Marks the lookup's own copies, whatever the caller's targets held.
  for (auto* node = lookup->targets.head; node != nullptr; node = node->next) node->value.pending = 1;
  if (!QosLookupBuildPointers(lookup)) return 0;
  TimerStart(&lookup->timer);
  lookup->state = kQosLookupToStart;
  return 1;
}

void QosLookupStep(QosLookup* lookup) {
  switch (lookup->state) {
    case kQosLookupToStart:
      QosLookupStartPlatform(lookup);
      return;
    case kQosLookupRunning:
      QosLookupCollect(lookup);
      return;
    case kQosLookupReported:
      QosLookupRelease(lookup);
      // QosLookupRelease has just set the released state; this overwrites it, so a finished lookup
      // differs from one that was called off. Both are inactive.
      lookup->state = kQosLookupDone;
      return;
    default:
      return;
  }
}

uint32_t QosLookupListAppend(OnlineList<QosLookup>* list, const QosLookup& lookup) {
  OnlineListNode<QosLookup>* node = ListNewNode(list, lookup);
  if (node == nullptr) return 0;
  if (!QosLookupIsWhole(&node->value)) {
    // The copy's arrays could not be had: the node goes, the block stays
    // the caller's.
    node->value.qosResult = nullptr;
    // The node is not linked yet, so it is deleted directly and the count is lowered by hand. Once
    // linked, the list's copy owns the block and the caller must not release its own.
    OnlineDelete(node, 1);
    --list->count;
    return 0;
  }
  ListLinkAtTail(list, node);
  return 1;
}

QosProbeResult::QosProbeResult() : HubEvent(0, kHubEventQosResult), roundTrip(kQosDefaultRoundTrip) {}

QosProbeResult::~QosProbeResult() { QosProbeResultSetData(this, nullptr, 0); }

void QosProbeResult::Reset() {
  address.Clear();
  keyId.Clear();
  key.Clear();
  resultWord = 0;
  disabled = 1;
  roundTrip = kQosDefaultRoundTrip;
  downRate = 0;
  upRate = 0;
  // Frees the reply bytes, so an address taken from replyBytes earlier is no longer valid.
  QosProbeResultSetData(this, nullptr, 0);
  type = 0;
}

void QosProbeResultSetData(QosProbeResult* result, const uint8_t* bytes, uint32_t length) {
  // The old bytes go before the new ones are copied, so the source must not lie inside this
  // result's own reply.
  if (result->replyBytes != nullptr) OnlineFree(result->replyBytes);
  result->replyBytes = nullptr;
  result->replyLength = 0;
  if (bytes == nullptr || length == 0) return;
  SetOnlineAllocTag(kQosAllocTag);
  auto* copy = static_cast<uint8_t*>(OnlineAlloc(length));
  SetOnlineAllocTag(0);
  // On a failed allocation the result keeps a null pointer with length 0, so the two fields agree.
  if (copy == nullptr) return;
  std::memcpy(copy, bytes, length);
  result->replyBytes = copy;
  result->replyLength = length;
}

QosManager::QosManager() : scratch(kQosAllocTag) { lookups.allocTag = kQosAllocTag; }

QosManager::~QosManager() {
  // Both calls come before the members are destroyed: the stop still uses the session id and the
  // scratch buffer, and the lookups' blocks would not be returned by clearing the list alone.
  QosListenStop(this);
  QosReleaseLookups(this);
  ListClear(&lookups);
}

QosManager* CreateQosManager() {
  // A failed allocation leaves the slot null, so the next call tries again.
  if (gQosManager.value == nullptr) gQosManager.value = OnlineNew<QosManager>(kQosAllocTag);
  return gQosManager.value;
}

QosManager* GetQosManager() { return gQosManager.value; }

void DestroyQosManager() { OnlineDestroySingleton(gQosManager.value); }

uint32_t QosListenStart(QosManager* manager, const uint8_t* sessionId, uint32_t wordA, uint32_t wordB,
                        const uint8_t* data, uint32_t size, uint32_t bitsPerSecond) {
  // One listener at a time: a second start answers 0 until QosListenStop has run.
  if (manager == nullptr || sessionId == nullptr || manager->listenEnabled != 0) return 0;
  ByteBlock block(kQosAllocTag);
  if (data != nullptr && size != 0 && !ByteBlockAssign(&block, data, size, kQosBlockAlignment)) return 0;
  TaggedBufferClear(&manager->scratch);
  if (!WriteQosReply(&manager->scratch, wordA, wordB, &block)) return 0;
  std::memcpy(manager->listenSessionId, sessionId, kQosKeyIdBytes);
  manager->listenWordA = wordA;
  manager->listenWordB = wordB;
  manager->listenWordC = bitsPerSecond;
  XNKID key;
  std::memcpy(key.ab, manager->listenSessionId, kQosKeyIdBytes);
  DWORD flags = kQosListenStartFlags;
  // With a rate of 0 the flag is left out, so the call does not set a rate.
  if (bitsPerSecond != 0) flags |= XNET_QOS_LISTEN_SET_BITSPERSEC;
  if (XNetQosListen(&key, manager->scratch.data, manager->scratch.size, bitsPerSecond, flags) != 0) return 0;
  // Set last, so after any failure above the manager still counts as not listening and the words
  // already stored are ignored.
  manager->listenEnabled = 1;
  return 1;
}

void QosListenStop(QosManager* manager) {
  if (manager == nullptr || manager->listenEnabled == 0) return;
  XNKID key;
  // The release names the session by its id, so the key is built before the stored id is wiped.
  std::memcpy(key.ab, manager->listenSessionId, kQosKeyIdBytes);
  XNetQosListen(&key, nullptr, 0, 0, XNET_QOS_LISTEN_RELEASE);
  TaggedBufferClear(&manager->scratch);
  std::memset(manager->listenSessionId, 0, kQosKeyIdBytes);
  manager->listenWordA = 0;
  manager->listenWordB = 0;
  manager->listenWordC = 0;
  manager->listenEnabled = 0;
}

uint32_t QosSetListenData(QosManager* manager, const uint8_t* data, uint32_t length) {
  if (manager == nullptr || manager->listenEnabled == 0) return 0;
  ByteBlock block(kQosAllocTag);
  if (data != nullptr && length != 0 && !ByteBlockAssign(&block, data, length, kQosBlockAlignment)) return 0;
  TaggedBuffer reply(kQosAllocTag);
  // Reuses the two words given at the start, so new data replaces just the block part of the
  // reply. If writing fails, the platform is not called and its current reply stays. Null or empty
  // data sends an empty block.
  if (!WriteQosReply(&reply, manager->listenWordA, manager->listenWordB, &block)) return 0;
  XNKID key;
  std::memcpy(key.ab, manager->listenSessionId, kQosKeyIdBytes);
  return XNetQosListen(&key, reply.data, reply.size, 0, XNET_QOS_LISTEN_SET_DATA) == 0 ? 1 : 0;
}

// Fills a local lookup and stores a copy, whose pointers lead into its own nodes. An answer of 1
// means queued: the platform is first asked in the next QosLookupsUpdate. Null or empty target
// lists answer 0.
uint32_t QosStartLookups(QosManager* manager, const QosTargetList* targets) {
  if (manager == nullptr) return 0;
  QosLookup lookup;
  if (!QosLookupFill(&lookup, targets)) return 0;
  if (!QosLookupListAppend(&manager->lookups, lookup)) {
    QosLookupRelease(&lookup);
    return 0;
  }
  return 1;
}

void QosReleaseLookups(QosManager* manager) {
  if (manager == nullptr) return;
  for (auto* node = manager->lookups.head; node != nullptr;) {
    auto* next = node->next;
    // Hosts still pending get no result here; the lookup is simply called off.
    QosLookupRelease(&node->value);
    node = next;
  }
  ListClear(&manager->lookups);
}

void QosLookupsUpdate(QosManager* manager) {
  if (manager == nullptr) return;
  for (auto* node = manager->lookups.head; node != nullptr;) {
    // Read before the step because the node may be removed below. A lookup appended while the last
    // node is being stepped waits for the next update.
    auto* next = node->next;
    QosLookupStep(&node->value);
    if (!QosLookupIsActive(&node->value)) ListRemoveNode(&manager->lookups, node);
    node = next;
  }
}
