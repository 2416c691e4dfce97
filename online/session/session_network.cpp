#include "online/session/session_network.h"

#include "base/blob.h"
#include "online/managers/network_core.h"
#include "online/managers/user_manager.h"
#include "online/net/network_config.h"
#include "online/session/membership_receive.h"
#include "online/session/membership_storage.h"
#include "online/session/session_peer_manager.h"
#include "online/text_utils.h"
#include "online/transport_bridge.h"
#include "runtime/xapi/xnet.h"

namespace {

// The network core's raw-data callback in the membership datagram's form.
void SessionNetworkReceive(uint8_t sender, const uint8_t* bytes, uint32_t length) {
  OnDatagram(sender, bytes, length);
}

}  // namespace

uint32_t AddressTableAddMember(MembershipManager* manager, uint32_t key) {
  AddressText text{};
  PeerAddress address;
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  if (peerKeys != nullptr) PeerKeysGetAddress(peerKeys, key, &address);
  IN_ADDR in{LoadBE32(address.block + 4)};
  char dotted[16] = {};
  if (XNetInAddrToString(in, dotted, sizeof dotted) != 0) dotted[0] = 0;
  OnlineStrCopy(text.text, dotted, sizeof text.text);
  const uint16_t port = LoadBE16(address.block + 8);
  const int32_t slot = FindLinkByKey(manager, key);
  if (slot < 0) return 0;
  PeerLink& link = manager->links.data[slot];
  if (link.info.loopback) return 0;
  link.tableRegistered = 1;
  AddressTableAddRow(&manager->addressTable, key, &text, port, &link.connection);
  uint32_t rows = 0;
  return AddressTableCheck(&manager->addressTable, &rows);
}

uint32_t StartSessionNetwork(MembershipManager* manager) {
  if (manager->addressTableBuilt) return 0;
  manager->addressTableBuilt = 1;
  AddressTableClearRows(&manager->addressTable);
  NetworkCoreClearTableRef(GetNetworkCoreManager());
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  KeyValuePair own;
  if (peerKeys == nullptr || !FindPair(manager, peerKeys->localKey, &own) || own.value == 0) return 0;
  NetworkEntryListConfig config;
  uint32_t groups[2] = {0, 0};
  uint32_t position = 0, ownPosition = 0;
  manager->networkMembers.count = 0;
  for (const uint32_t group : {kPairGroupOne, kPairGroupTwo}) {
    for (uint32_t i = 0; i < manager->pairs.count; ++i) {
      const KeyValuePair pair = manager->pairs.data[i];
      if (pair.value != group) continue;
      ++groups[group - 1];
      if (pair.key == peerKeys->localKey) ownPosition = position;
      if (PeerKeysIndexOfKey(peerKeys, pair.key) >= 0) {
        const EntryPair entry{{pair.key, position}};
        EntryPairVectorPushBack(&config.entries, &entry);
        const KeyValuePair member{pair.key, position};
        PtrVectorPushBack(&manager->networkMembers, &member);
      }
      ++position;
    }
  }
  for (const uint32_t group : {kPairGroupOne, kPairGroupTwo}) {
    for (uint32_t i = 0; i < manager->pairs.count; ++i) {
      const KeyValuePair pair = manager->pairs.data[i];
      if (pair.value == group && pair.key != peerKeys->localKey) AddressTableAddMember(manager, pair.key);
    }
  }
  NetworkCoreManager* core = GetNetworkCoreManager();
  if (core == nullptr) return 0;
  config.settings[kEntryParticipants] = groups[0];
  config.settings[kEntryObservers] = groups[1];
  config.settings[kEntryLocalId] = ownPosition;
  config.settings[kEntryStartWord] = own.value == kPairGroupTwo ? 1 : 0;
  config.connections = reinterpret_cast<PeerConnection* const*>(manager->addressTable.transports.data);
  config.rawDataCallback = &SessionNetworkReceive;
  core->addressTableRef = &manager->addressTable;
  NetworkCoreForwardPlatformB(core, &config);
  core->ownKeyWord = peerKeys->localKey;
  return 1;
}

uint32_t SessionPeersPrepareMemberTable(const SessionPeerManager* manager) {
  if (manager == nullptr || manager->state != kSessionActive) return 0;
  const UserManager* users = GetUserManager();
  TransportBridge* bridge = GetTransportBridge();
  if (users == nullptr || bridge == nullptr) return 0;
  TransportBridgeClearPairs(bridge);
  // The entries in key order: every console lists the members alike.
  for (uint32_t key = 0; key < kUserPeerCount; ++key) {
    const uint32_t kind = users->entries[key].state;
    if (kind != kPairGroupOne && kind != kPairGroupTwo) continue;
    if (!TransportBridgeAddPair(bridge, key, kind)) return 0;
  }
  return TransportBridgeStartSessionNetwork(bridge);
}
