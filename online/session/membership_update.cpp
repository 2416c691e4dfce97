/*
 * Advances the session by one step per UpdateSession call: the links first, then departed members,
 * the exchange time-out, the link pump, the held controls, and last the state machine. Whether the
 * network is down selects the link pass. While it is down, a lost link decides who is reported and
 * removed, and its cleanup is left to DepartedPass; while it is up, the link of a lost confirmed
 * member is closed on the spot. Every stage shares the manager's links, state, joiningKey and
 * departedKeys, so their order matters.
 */
#include "online/session/membership_update.h"

#include "online/managers/network_core.h"
#include "online/net/network_platform.h"
#include "online/session/control_handlers.h"
#include "online/session/control_send.h"
#include "online/session/link_pump.h"
#include "online/session/member_send.h"
#include "online/session/membership_exchange.h"
#include "online/session/membership_queries.h"
#include "online/transport_bridge.h"

namespace {

constexpr uint32_t kNetworkPhaseStopped = 15;
// The network core's session state once its session has been left.
constexpr uint32_t kNetworkSessionEnded = 15;

// A key of -1 would match every unassigned link, which is why ExchangeTimeOut tests joiningKey
// before calling this.
void UpdateCloseKey(MembershipManager* manager, int32_t key) {
  const uint32_t bound = LinkSlotBound(manager);
  for (uint32_t i = 0; i < bound; ++i) {
    PeerLink& link = manager->links.data[i];
    if (link.id != key) continue;
    link.linkCode = 0;
    link.Close();
    link.id = -1;
  }
}

// Does not touch the member's link; the caller closes it or leaves that to DepartedPass.
void UpdateDepart(MembershipManager* manager, PeerKeyTable* peerKeys, uint32_t key) {
  PtrVectorPushBack(&manager->departedKeys, &key);
  PeerKeysRemoveRecord(peerKeys, key);
}

// One link while the network is down.
void LinkPassDown(MembershipManager* manager, PeerKeyTable* peerKeys, PeerLink& link) {
  link.Step();
  // The link is stepped even while leaving; only the loss handling is skipped. After a refused
  // join, further losses are ignored too.
  if (manager->state == kExchangeLeaving || link.linkCode == 0 || manager->joinRefused) return;
  // Kept in a local because link.id is reset below while the key is still needed.
  const int32_t key = link.id;
  PeerSlotBroadcaster* peerSlots = GetPeerSlotBroadcaster();
  if (!IsConfirmedMember(key)) {
    if (!manager->joined) {
      // Another remote link is up, so the own join may still succeed; linkCode stays set.
      if (manager->remoteLinkUp) return;
      manager->ownJoinPending = 0;
      PeerSlotsNotifyG(peerSlots, kJoinRefusedNetworkLost);
      // Makes the refusal reach the listeners once: later link passes while down return early, and
      // ExchangeTimeOut tests the flag as well.
      manager->joinRefused = 1;
    }
    // A listening link that lost a console before it had a key names nobody.
    if (key >= 0) PeerSlotsMemberJoinFailed(peerSlots, uint32_t(key), kMemberJoinFailedReason);
    link.linkCode = 0;
    link.Close();
    link.id = -1;
    if (IsKnownMember(key)) {
      // Without this, ExchangeTimeOut would later clean up the same joiner again.
      if (manager->joiningKey == key) manager->joiningKey = -1;
      PeerKeysRemoveRecord(peerKeys, uint32_t(key));
    }
    return;
  }
  // Any code but the own-network one means the other member went, so the remaining members are
  // told. The link stays open here; DepartedPass closes it later in the same update.
  if (link.linkCode != kLinkLossOwnNetwork) {
    const MembershipDescriptor left = ControlDescriptor(kControlMemberLeft);
    SendWordToAll(manager, &left, uint32_t(key));
    PeerSlotsNotifyE(peerSlots, uint32_t(key), link.linkCode);
    link.linkCode = 0;
    UpdateDepart(manager, peerKeys, uint32_t(key));
    return;
  }
  // When the own network is lost, several links may report it in one pass. The first removes the
  // local record, and the others stop here, so the listeners hear it once.
  if (PeerKeysIndexOfKey(peerKeys, peerKeys->localKey) < 0) return;
  PeerSlotsNotifyE(peerSlots, peerKeys->localKey, kLinkLossOwnNetwork);
  link.linkCode = 0;
  UpdateDepart(manager, peerKeys, peerKeys->localKey);
}

void LinkPassUp(MembershipManager* manager, PeerKeyTable* peerKeys, PeerLink& link) {
  // A registered link gets its datagrams through the network core, so it is not stepped here.
  if (!link.tableRegistered) link.Step();
  const int32_t key = link.id;
  // The loss of an unconfirmed member keeps its code, so AnyLinkLost can still end the running
  // exchange.
  if (link.linkCode == 0 || !IsConfirmedMember(key)) return;
  PeerSlotsNotifyE(GetPeerSlotBroadcaster(), uint32_t(key), 0);
  link.linkCode = 0;
  // Closed here because DepartedPass does not run while the network is up.
  link.Close();
  link.id = -1;
  UpdateDepart(manager, peerKeys, uint32_t(key));
}

// Always takes entry 0, because RemoveDepartedKey deletes every equal entry. With {5, 5, 6}, the
// first round removes both 5s, the second removes 6, and the empty list ends the loop before the
// third.
void DepartedPass(MembershipManager* manager) {
  const uint32_t present = manager->departedKeys.count;
  for (uint32_t n = 0; n < present && manager->departedKeys.count != 0; ++n) {
    const uint32_t k = manager->departedKeys.data[0];
    UpdateCloseKey(manager, int32_t(k));
    RemoveDepartedKey(manager, k);
    MemberInfoListRemoveKey(&manager->memberInfos, int32_t(k));
  }
}

// 1 when the pump is to drop the exchange kinds.
uint32_t ExchangeTimeOut(MembershipManager* manager, PeerKeyTable* peerKeys) {
  if (manager->state == kExchangeLeaving) return 0;
  // A lost link ends the exchange at once; otherwise the timer has to pass the limit, and reaching
  // it exactly is not enough.
  if (!(TimerElapsed(&manager->exchangeTimer) > kMembershipExchangeLimitSeconds) && !AnyLinkLost(manager))
    return 0;
  uint32_t controlOff = 0;
  if (manager->joiningKey != -1) {
    const int32_t joining = manager->joiningKey;
    if (!manager->joined) {
      // Not having joined means the exchange was for the own join, so the pump must not act on
      // what still arrives for it.
      controlOff = 1;
    } else {
      // Only the host announces the failed joiner. The first test keeps two unset keys, both all
      // bits, from comparing equal and passing as the host.
      if (peerKeys->localKey != 0xFFFFFFFFu && peerKeys->localKey == peerKeys->announcedKey) {
        const MembershipDescriptor left = ControlDescriptor(kControlMemberLeft);
        SendWordToAll(manager, &left, uint32_t(joining));
      }
      UpdateCloseKey(manager, joining);
    }
    PeerKeysRemoveRecord(peerKeys, uint32_t(joining));
    MemberInfoListRemoveKey(&manager->memberInfos, joining);
    manager->joiningKey = -1;
  }
  TimerStop(&manager->exchangeTimer);
  ClearTriple(&manager->exchangeTimer);
  manager->state = kExchangeIdle;
  if (!manager->joined && !manager->joinRefused) {
    manager->ownJoinPending = 0;
    PeerSlotsNotifyG(GetPeerSlotBroadcaster(), kJoinRefusedTimedOut);
    manager->joinRefused = 1;
  }
  return controlOff;
}

// One link that is neither idle nor closed by its peer postpones the whole leave to the next
// update. Once all are done, the listeners are told before the keys are reset, and kExchangeLeft
// has no step of its own, so this happens once.
void UpdateLeaveStep(MembershipManager* manager, PeerKeyTable* peerKeys) {
  const uint32_t bound = LinkSlotBound(manager);
  for (uint32_t i = 0; i < bound; ++i) {
    const uint32_t s = manager->links.data[i].linkState;
    if (s != kLinkIdle && s != kLinkClosedByPeer) return;
  }
  PeerSlotsNotifyH(GetPeerSlotBroadcaster());
  PeerKeysReset(peerKeys);
  peerKeys->announcedKey = 0xFFFFFFFFu;
  manager->state = kExchangeLeft;
}

void RunStateStep(MembershipManager* manager, PeerKeyTable* peerKeys) {
  switch (manager->state) {
    case kExchangeIdle:
      AssignPendingSlot(manager);
      break;
    // The host has nobody to fetch the blob from: once its loopback link is connected, it jumps to
    // the arrived state, and the next update finishes the exchange.
    case kExchangeHostStarted:
      for (uint32_t i = 0; i < manager->links.count; ++i) {
        const PeerLink& link = manager->links.data[i];
        if (link.info.loopback && link.linkState == kLinkConnected) {
          manager->state = kExchangeHostBlobArrived;
          break;
        }
      }
      break;
    case kExchangeJoinStarted:
      MaintainLinks(manager);
      break;
    case kExchangeJoinRefusedByHost:
      PostControl(manager, kControlJoinRefused);
      break;
    case kExchangeJoinAdmitted:
      PostControl(manager, kControlMemberInfoToJoiner);
      break;
    case kExchangeMemberInfoToJoiner:
      // Emptied before the announcement goes out, so that acknowledgements of an earlier one do
      // not count for this joiner.
      PtrVectorRelease(&manager->ackKeys);
      PostControl(manager, kControlMemberAnnounce);
      break;
    case kExchangeAcksComplete:
      PostControl(manager, kControlMemberListChunk);
      break;
    case kExchangeMemberListDone:
      ConnectAllSlots(manager);
      break;
    case kExchangeLinksOpening:
      StepAllLinksConnected(manager);
      break;
    case kExchangeAddressAnnounced:
      StepShareMemberInfo(manager);
      break;
    case kExchangeMemberInfoRequested:
      StepAwaitMemberInfos(manager);
      break;
    case kExchangeMemberInfoComplete:
      PostHostBlobRequest(manager);
      break;
    case kExchangeHostBlobFilled:
      PostHostBlob(manager);
      break;
    case kExchangeHostBlobArrived:
      FinishJoinExchange(manager);
      break;
    case kExchangeLeaving:
      UpdateLeaveStep(manager, peerKeys);
      break;
    case kExchangeMemberAnnounced:
      StepAwaitAcks(manager);
      break;
    default:
      break;  // 1, 3, 12, 17 and 19 wait
  }
}

}  // namespace

// A missing core or status counts as down. The phase is read once, so both comparisons see the
// same value.
bool MembershipNetworkDown() {
  NetworkCoreManager* core = GetNetworkCoreManager();
  if (core == nullptr) return true;
  const NetworkStatus* status = GetNetworkStatus(core);
  if (status == nullptr) return true;
  const uint32_t phase = status->platformState.load();
  return phase == 0 || phase == kNetworkPhaseStopped;
}

// Once the network core's session on the address table has ended, the
// links go back to the receive pump: their datagrams no longer come through
// the network core, and without this the members' messages (a leave among
// them) would never arrive.
void ReturnLinksAfterNetworkSession(MembershipManager* manager) {
  if (manager->addressTableBuilt == 0) {
    manager->networkSessionRan = 0;
    return;
  }
  NetworkCoreManager* core = GetNetworkCoreManager();
  const NetworkStatus* status = core != nullptr ? GetNetworkStatus(core) : nullptr;
  if (status == nullptr) return;
  const uint32_t session = status->sessionState;
  // State 0 also occurs before a session starts, so a reset needs a session seen running earlier.
  // The states 0, 3, 15 in turn do nothing, set the flag, then clear it and reset the table once.
  if (session != 0 && session != kNetworkSessionEnded) {
    manager->networkSessionRan = 1;
  } else if (manager->networkSessionRan != 0) {
    manager->networkSessionRan = 0;
    ResetAddressTable(manager);
  }
}

void UpdateSession(MembershipManager* manager) {
  PeerKeyTable* peerKeys = GetPeerKeyTable();
  if (peerKeys == nullptr) return;
  ReturnLinksAfterNetworkSession(manager);
  // Read once per update, so every link takes the same pass and the departed pass agrees with it.
  const bool down = MembershipNetworkDown();
  for (uint32_t i = 0; i < manager->session.slotCount && i < manager->links.count; ++i) {
    if (down)
      LinkPassDown(manager, peerKeys, manager->links.data[i]);
    else
      LinkPassUp(manager, peerKeys, manager->links.data[i]);
  }
  if (down && manager->departedKeys.count != 0) DepartedPass(manager);
  const uint32_t controlOff = ExchangeTimeOut(manager, peerKeys);
  ProcessLinks(manager, controlOff);
  ApplyHeldControls(manager);
  // ExchangeTimeOut answers 0 while leaving, so the state test matters only when the pump or a
  // held control has just started a leave; its step then still runs. Otherwise a cut-off join
  // skips the state step.
  if (controlOff == 1 && manager->state != kExchangeLeaving) return;
  if (manager->state > kExchangeLastState) return;
  RunStateStep(manager, peerKeys);
}
