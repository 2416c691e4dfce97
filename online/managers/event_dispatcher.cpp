/*
 * Fans each event out to registered listeners through one shared walk that ends at the first
 * non-zero answer. Peer errors and service messages walk list A alone; the other events walk list
 * B and then, if nobody there took the event, list C. Each raise method only wraps its arguments
 * in a lambda that picks the listener operation to call. One dispatcher is kept in a file-level
 * slot, and the free functions at the end add, find and remove listeners on whichever dispatcher
 * they are given.
 */
#include "online/managers/event_dispatcher.h"

#include "online/root/online_instance.h"
#include "online/root/online_object.h"

namespace {

OnlineSingletonSlot<OnlineEventDispatcher> gOnlineEventDispatcher;

// Walks one list from the head; the next node is read before the call, so a
// listener may remove itself while it is called. True when a listener
// reported the event handled.
template <typename T, typename Call>
bool WalkList(OnlineList<T>* list, Call call) {
  for (auto* node = list->head; node != nullptr;) {
    // This covers only the node being called. A listener must not remove the one after it during
    // the call, because next already points there.
    auto* next = node->next;
    // Any non-zero answer counts as handled, and the raise methods turn it into 1: a listener that
    // returns 5 ends the walk and the caller sees 1.
    if (call(node->value) != 0) return true;
    node = next;
  }
  return false;
}

// A listener in B that answers non-zero hides the event from all of C, so one that only observes
// must return 0.
template <typename Call>
uint32_t WalkBThenC(OnlineEventDispatcher* d, Call call) {
  if (WalkList(&d->listB, call)) return 1;
  return WalkList(&d->listC, call) ? 1 : 0;
}

}  // namespace

OnlineEventDispatcher::OnlineEventDispatcher() = default;

OnlineEventDispatcher::~OnlineEventDispatcher() {
  ListClear(&listA);
  ListClear(&listB);
  ListClear(&listC);
}

uint32_t OnlineEventDispatcher::RaiseModeEvent(uint32_t code, uint32_t subCode) {
  return WalkBThenC(this, [&](OnlineEventListener* l) { return l->OnModeEvent(code, subCode); });
}

uint32_t OnlineEventDispatcher::RaiseResultEvent(uint32_t code) {
  return WalkBThenC(this, [&](OnlineEventListener* l) { return l->OnResultEvent(code); });
}

uint32_t OnlineEventDispatcher::RaiseJoinRequestEvent(const uint8_t* data, uint32_t count, uint32_t* reason) {
  // The verdict starts as accepted and travels apart from the listeners' return values, which only
  // end the walk. A listener that writes 0 but returns 0 lets later ones run and write the word
  // again; to make a refusal final it must also return non-zero. With no listeners the answer
  // stays 1.
  uint32_t verdict = 1;
  WalkBThenC(this,
             [&](OnlineEventListener* l) { return l->OnJoinRequestEvent(data, count, &verdict, reason); });
  return verdict;
}

uint32_t OnlineEventDispatcher::RaisePeerReadyEvent(uint32_t peer) {
  return WalkBThenC(this, [&](OnlineEventListener* l) { return l->OnPeerReady(peer); });
}

uint32_t OnlineEventDispatcher::RaisePeerErrorEvent(uint32_t peer, uint32_t code) {
  // Uses list A, so listeners registered in B or C do not hear of peer errors through this call.
  return WalkList(&listA, [&](PeerMessageListener* l) { return l->OnPeerError(peer, code); }) ? 1 : 0;
}

uint32_t OnlineEventDispatcher::RaisePeerLeftEvent(uint32_t peer, uint32_t code) {
  return WalkBThenC(this, [&](OnlineEventListener* l) { return l->OnPeerLeftEvent(peer, code); });
}

uint32_t OnlineEventDispatcher::RaiseIdBlockEvent(NameAndId* id, OpaqueBlock* block) {
  return WalkBThenC(this, [&](OnlineEventListener* l) { return l->OnIdBlock(id, block); });
}

uint32_t OnlineEventDispatcher::RaiseNoticeEvent(uint32_t a, const uint8_t* b, uint32_t c, uint32_t d,
                                                 uint32_t e) {
  // The last two arguments select the operation and are not passed on. With d = 0 the value of e
  // is ignored; d = 1, e = 0 gives the result form, and d = 1, e = 1 the record form.
  return WalkBThenC(this, [&](OnlineEventListener* l) {
    if (d == 0) return l->OnGameStarted(a, b, c);
    if (e == 0) return l->OnGameStartedWithResult(a, b, c);
    return l->OnGameStartedWithRecord(a, b, c);
  });
}

uint32_t OnlineEventDispatcher::RaiseValueNoticeEvent(uint32_t value, uint32_t select) {
  return WalkBThenC(this, [&](OnlineEventListener* l) {
    // The value reaches listeners only when select is non-zero; the interrupt form carries no
    // argument.
    return select == 0 ? l->OnJoinInterrupt() : l->OnGameEndCode(value);
  });
}

uint32_t OnlineEventDispatcher::RaiseProbeResumeEvent(uint32_t resultWord) {
  return WalkBThenC(this, [&](OnlineEventListener* l) { return l->OnProbeResume(resultWord); });
}

uint32_t OnlineEventDispatcher::RaiseSessionResultEvent(uint32_t resultWord) {
  return WalkBThenC(this, [&](OnlineEventListener* l) { return l->OnSessionResultEvent(resultWord); });
}

uint32_t OnlineEventDispatcher::RaisePeerRemovedEvent(uint32_t peer, uint32_t code) {
  return WalkBThenC(this, [&](OnlineEventListener* l) { return l->OnPeerRemoved(peer, code); });
}

// The return value says only whether a listener handled the question. The decision itself comes
// back through approve, which is not set here, so the caller must give it a starting value for the
// case where no listener writes to it.
uint32_t OnlineEventDispatcher::AskJoinApproval(uint32_t* approve) {
  return WalkBThenC(this, [&](OnlineEventListener* l) { return l->OnJoinApproval(approve); });
}

uint32_t OnlineEventDispatcher::RaiseRemotePeerReadyEvent(uint32_t value) {
  return WalkBThenC(this, [&](OnlineEventListener* l) { return l->OnRemotePeerReady(value); });
}

uint32_t OnlineEventDispatcher::RaiseSessionJoinedEvent(uint32_t value) {
  return WalkBThenC(this, [&](OnlineEventListener* l) { return l->OnSessionJoined(value); });
}

uint32_t OnlineEventDispatcher::RaiseStartStopEvent(uint32_t flag) {
  return WalkBThenC(this, [&](OnlineEventListener* l) { return l->OnStartStop(flag); });
}

uint32_t OnlineEventDispatcher::RaiseNoPeersEvent() {
  return WalkBThenC(this, [&](OnlineEventListener* l) { return l->OnNoPeers(); });
}

uint32_t OnlineEventDispatcher::RaiseSessionAddressEventB(SessionAddressRecord* record) {
  return WalkBThenC(this, [&](OnlineEventListener* l) { return l->OnSessionAddressB(record); });
}

uint32_t OnlineEventDispatcher::RaiseSessionAddressEventA(SessionAddressRecord* record) {
  return WalkBThenC(this, [&](OnlineEventListener* l) { return l->OnSessionAddressA(record); });
}

uint32_t OnlineEventDispatcher::RaiseSessionDescriptionEvent(SessionDescriptor* session) {
  return WalkBThenC(this, [&](OnlineEventListener* l) { return l->OnSessionDescription(session); });
}

// Service messages stay within list A, while game messages go through B and C. The two paths share
// no list, so a type number used in both does not collide.
uint32_t OnlineEventDispatcher::DispatchServiceMessage(uint32_t sender, uint32_t type, const uint8_t* data,
                                                       uint32_t length) {
  return WalkList(&listA,
                  [&](PeerMessageListener* l) { return l->OnServiceMessage(sender, type, data, length); })
             ? 1
             : 0;
}

uint32_t OnlineEventDispatcher::DispatchGameMessage(uint32_t sender, uint32_t type, const uint8_t* data,
                                                    uint32_t length) {
  return WalkBThenC(this,
                    [&](OnlineEventListener* l) { return l->OnGameMessage(sender, type, data, length); });
}

OnlineEventDispatcher* GetOnlineEventDispatcher() { return gOnlineEventDispatcher.value; }

OnlineEventDispatcher* CreateOnlineEventDispatcher() {
  // Creates only while the slot is empty, so repeated calls return the same dispatcher and its
  // registered listeners are kept.
  if (gOnlineEventDispatcher.value == nullptr)
    gOnlineEventDispatcher.value = OnlineNew<OnlineEventDispatcher>(1);
  return gOnlineEventDispatcher.value;
}

void DestroyOnlineEventDispatcher() { OnlineDestroySingleton(gOnlineEventDispatcher.value); }

// A null dispatcher makes the add a silent no-op. The caller gets no result here and can confirm
// the registration with the matching Has function.
void AddEventListenerA(OnlineEventDispatcher* d, PeerMessageListener* listener) {
  if (d != nullptr) ListAddUnique(&d->listA, listener);
}

void AddEventListenerB(OnlineEventDispatcher* d, OnlineEventListener* listener) {
  if (d != nullptr) ListAddUnique(&d->listB, listener);
}

void AddEventListenerC(OnlineEventDispatcher* d, OnlineEventListener* listener) {
  if (d != nullptr) ListAddUnique(&d->listC, listener);
}

namespace {

// Compares listener addresses, not contents. The list type is a template parameter so that one
// search serves both the message listener list and the event listener lists.
template <typename List, typename T>
uint32_t ListHolds(const List& list, const T* value) {
  for (auto* node = list.head; node != nullptr; node = node->next) {
    if (node->value == value) return 1;
  }
  return 0;
}

}  // namespace

uint32_t HasEventListenerA(const OnlineEventDispatcher* d, const PeerMessageListener* listener) {
  return d != nullptr ? ListHolds(d->listA, listener) : 0;
}

uint32_t HasEventListenerB(const OnlineEventDispatcher* d, const OnlineEventListener* listener) {
  return d != nullptr ? ListHolds(d->listB, listener) : 0;
}

// Answers 0 both when the dispatcher is null and when no node matched, so a repeated removal is
// harmless to the caller but looks the same as a missing dispatcher.
uint32_t RemoveEventListenerA(OnlineEventDispatcher* d, PeerMessageListener* listener) {
  return d != nullptr ? ListRemoveFirstMatch(&d->listA, listener) : 0;
}

uint32_t RemoveEventListenerB(OnlineEventDispatcher* d, OnlineEventListener* listener) {
  return d != nullptr ? ListRemoveFirstMatch(&d->listB, listener) : 0;
}

uint32_t RemoveEventListenerC(OnlineEventDispatcher* d, OnlineEventListener* listener) {
  return d != nullptr ? ListRemoveFirstMatch(&d->listC, listener) : 0;
}
