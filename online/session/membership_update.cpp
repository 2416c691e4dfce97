#include "online/session/membership_update.h"

#include "online/managers/network_core.h"
#include "online/net/network_platform.h"
#include "online/service_manager_cf4.h"
#include "online/session/control_handlers.h"
#include "online/session/control_send.h"
#include "online/session/link_pump.h"
#include "online/session/member_send.h"
#include "online/session/membership_exchange.h"
#include "online/session/membership_queries.h"

namespace {

constexpr uint32_t kNetworkPhaseStopped = 15;
// The network core's session state once its session has been left.
constexpr uint32_t kNetworkSessionEnded = 15;

void UpdateCloseKey(ServiceManagerD18* manager, int32_t key) {
  const uint32_t bound = LinkSlotBound(manager);
  for (uint32_t i = 0; i < bound; ++i) {
    PeerLink& link = manager->links.data[i];
    if (link.id != key) continue;
    link.linkCode = 0;
    link.Close();
    link.id = -1;
  }
}

void UpdateDepart(ServiceManagerD18* manager, ServiceManagerD14* d14, uint32_t key) {
  PtrVectorPushBack(&manager->departedKeys, &key);
  ServiceD14RemoveRecord(d14, key);
}

// One link while the network is down.
void LinkPassDown(ServiceManagerD18* manager, ServiceManagerD14* d14, PeerLink& link) {
  link.Step();
  if (manager->state == kExchangeLeaving || link.linkCode == 0 || manager->joinRefused) return;
  const int32_t key = link.id;
  ServiceManagerD10* d10 = GetServiceManagerD10();
  if (!IsConfirmedMember(key)) {
    if (!manager->joined) {
      if (manager->remoteLinkUp) return;
      manager->ownJoinPending = 0;
      ServiceD10NotifyG(d10, kJoinRefusedNetworkLost);
      manager->joinRefused = 1;
    }
    // A listening link that lost a console before it had a key names nobody.
    if (key >= 0) ServiceD10MemberJoinFailed(d10, uint32_t(key), kMemberJoinFailedReason);
    link.linkCode = 0;
    link.Close();
    link.id = -1;
    if (IsKnownMember(key)) {
      if (manager->joiningKey == key) manager->joiningKey = -1;
      ServiceD14RemoveRecord(d14, uint32_t(key));
    }
    return;
  }
  if (link.linkCode != kLinkLossOwnNetwork) {
    const MembershipDescriptor left = ControlDescriptor(kControlMemberLeft);
    SendWordToAll(manager, &left, uint32_t(key));
    ServiceD10NotifyE(d10, uint32_t(key), link.linkCode);
    link.linkCode = 0;
    UpdateDepart(manager, d14, uint32_t(key));
    return;
  }
  if (ServiceD14IndexOfKey(d14, d14->localKey) < 0) return;
  ServiceD10NotifyE(d10, d14->localKey, kLinkLossOwnNetwork);
  link.linkCode = 0;
  UpdateDepart(manager, d14, d14->localKey);
}

void LinkPassUp(ServiceManagerD18* manager, ServiceManagerD14* d14, PeerLink& link) {
  if (!link.tableRegistered) link.Step();
  const int32_t key = link.id;
  if (link.linkCode == 0 || !IsConfirmedMember(key)) return;
  ServiceD10NotifyE(GetServiceManagerD10(), uint32_t(key), 0);
  link.linkCode = 0;
  link.Close();
  link.id = -1;
  UpdateDepart(manager, d14, uint32_t(key));
}

void DepartedPass(ServiceManagerD18* manager) {
  const uint32_t present = manager->departedKeys.count;
  for (uint32_t n = 0; n < present && manager->departedKeys.count != 0; ++n) {
    const uint32_t k = manager->departedKeys.data[0];
    UpdateCloseKey(manager, int32_t(k));
    RemoveDepartedKey(manager, k);
    MemberInfoListRemoveKey(&manager->memberInfos, int32_t(k));
  }
}

// 1 when the pump is to drop the exchange kinds.
uint32_t ExchangeTimeOut(ServiceManagerD18* manager, ServiceManagerD14* d14) {
  if (manager->state == kExchangeLeaving) return 0;
  if (!(TimerElapsed(&manager->exchangeTimer) > kMembershipExchangeLimitSeconds) && !AnyLinkLost(manager))
    return 0;
  uint32_t controlOff = 0;
  if (manager->joiningKey != -1) {
    const int32_t joining = manager->joiningKey;
    if (!manager->joined) {
      controlOff = 1;
    } else {
      if (d14->localKey != 0xFFFFFFFFu && d14->localKey == d14->announcedKey) {
        const MembershipDescriptor left = ControlDescriptor(kControlMemberLeft);
        SendWordToAll(manager, &left, uint32_t(joining));
      }
      UpdateCloseKey(manager, joining);
    }
    ServiceD14RemoveRecord(d14, uint32_t(joining));
    MemberInfoListRemoveKey(&manager->memberInfos, joining);
    manager->joiningKey = -1;
  }
  TimerStop(&manager->exchangeTimer);
  ClearTriple(&manager->exchangeTimer);
  manager->state = kExchangeIdle;
  if (!manager->joined && !manager->joinRefused) {
    manager->ownJoinPending = 0;
    ServiceD10NotifyG(GetServiceManagerD10(), kJoinRefusedTimedOut);
    manager->joinRefused = 1;
  }
  return controlOff;
}

void UpdateLeaveStep(ServiceManagerD18* manager, ServiceManagerD14* d14) {
  const uint32_t bound = LinkSlotBound(manager);
  for (uint32_t i = 0; i < bound; ++i) {
    const uint32_t s = manager->links.data[i].linkState;
    if (s != kLinkIdle && s != kLinkClosedByPeer) return;
  }
  ServiceD10NotifyH(GetServiceManagerD10());
  ServiceD14Reset(d14);
  d14->announcedKey = 0xFFFFFFFFu;
  manager->state = kExchangeLeft;
}

void RunStateStep(ServiceManagerD18* manager, ServiceManagerD14* d14) {
  switch (manager->state) {
    case kExchangeIdle:
      AssignPendingSlot(manager);
      break;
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
      UpdateLeaveStep(manager, d14);
      break;
    case kExchangeMemberAnnounced:
      StepAwaitAcks(manager);
      break;
    default:
      break;  // 1, 3, 12, 17 and 19 wait
  }
}

}  // namespace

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
void ReturnLinksAfterNetworkSession(ServiceManagerD18* manager) {
  if (manager->addressTableBuilt == 0) {
    manager->networkSessionRan = 0;
    return;
  }
  NetworkCoreManager* core = GetNetworkCoreManager();
  const NetworkStatus* status = core != nullptr ? GetNetworkStatus(core) : nullptr;
  if (status == nullptr) return;
  const uint32_t session = status->sessionState;
  if (session != 0 && session != kNetworkSessionEnded) {
    manager->networkSessionRan = 1;
  } else if (manager->networkSessionRan != 0) {
    manager->networkSessionRan = 0;
    ResetAddressTable(manager);
  }
}

void UpdateSession(ServiceManagerD18* manager) {
  ServiceManagerD14* d14 = GetServiceManagerD14();
  if (d14 == nullptr) return;
  ReturnLinksAfterNetworkSession(manager);
  const bool down = MembershipNetworkDown();
  for (uint32_t i = 0; i < manager->session.slotCount && i < manager->links.count; ++i) {
    if (down)
      LinkPassDown(manager, d14, manager->links.data[i]);
    else
      LinkPassUp(manager, d14, manager->links.data[i]);
  }
  if (down && manager->departedKeys.count != 0) DepartedPass(manager);
  const uint32_t controlOff = ExchangeTimeOut(manager, d14);
  ProcessLinks(manager, controlOff);
  ApplyHeldControls(manager);
  if (controlOff == 1 && manager->state != kExchangeLeaving) return;
  if (manager->state > kExchangeLastState) return;
  RunStateStep(manager, d14);
}
