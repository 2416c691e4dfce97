// MembershipManager, the session membership manager. A session runs on its
// links (one PeerLink per member slot, over the UDP transport): the session
// start, the join exchange, the member sends and the per-frame update are in
// the membership files beside this one. Until such a session starts, the
// bridge's forwards use an in-memory loopback between the library instances
// of one process: each instance's MembershipManager is found by its local peer address;
// joins, member announcements, closings and MessageBuffers travel as events
// into the receiving MembershipManager's inbox and are handed to its PeerSlotSink
// listeners on its own TransportBridgeUpdate (on the game thread, with that
// instance current). The host assigns the peer indexes (itself 0) and
// publishes each member's identity record to every member.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "online/message_buffer.h"
#include "online/net/network_listeners.h"
#include "online/online_data.h"
#include "online/online_timer.h"
#include "online/peer_address.h"
#include "online/session/link_vector.h"
#include "online/session/membership_storage.h"
#include "online/session_params.h"
#include "online/transport_bridge.h"

class MembershipManager;

struct LoopbackMember {
  MembershipManager* link = nullptr;  // the member's transport, or null
  PeerAddress address;
  uint8_t record[kMessageBlockBytes] = {};  // the published identity record
  uint32_t recordSize = 0;
};

enum class LoopbackEventKind : uint32_t {
  kJoinRequest,   // a joiner asks the host
  kJoinAccepted,  // the host's answer with the member table
  kJoinRefused,
  kMemberJoined,
  kMemberLeft,
  kHostChanged,
  kMessage,
  kClosed,
};

struct LoopbackEvent {
  LoopbackEventKind kind = LoopbackEventKind::kMessage;
  MembershipManager* from = nullptr;
  uint32_t peer = 0;                    // sender index, joined / left peer, new host
  uint32_t value = 0;                   // assigned index, refusal reason
  uint32_t hostIndex = 0;               // kJoinAccepted
  MessageBuffer message;                // kMessage
  PeerAddress address;                  // kJoinRequest / kMemberJoined: the member's address
  std::vector<uint8_t> first;           // identity record / host user block
  std::vector<uint8_t> second;          // join data
  std::vector<LoopbackMember> members;  // kJoinAccepted: the member table by index
};

// A member-left notice or a host announcement whose sender may not give it
// yet: kept for the exchange limit and applied once it may.
struct HeldControl {
  uint8_t kind = 0;
  uint32_t sender = 0;
  uint32_t key = 0;  // the member named as gone (the sender for a take-over)
  OnlineTimer since;
};

// A network listener: registered with the network core while it lives; the
// network core's report that a member's connection ended reaches
// OnConnectionEnded.
class MembershipManager : public NetworkListener {
 public:
  MembershipManager();
  MembershipManager(const MembershipManager&) = delete;
  MembershipManager& operator=(const MembershipManager&) = delete;
  ~MembershipManager() override;
  uint32_t NotifyPeerEvent(int32_t key, uint32_t code) override;

  PeerAddress localAddress;
  LoopbackMember members[kSessionPeerIndexCount];
  uint32_t sendEnable = 0;
  uint32_t timeLimit = 0;
  uint32_t linkValue = 0;
  uint32_t delayFigure = 0;
  uint32_t transportState = 0;
  uint32_t resyncRunning = 0;
  uint32_t joining = 0;
  uint32_t cutOff = 0;  // a cut-off instance hears and sends nothing
  std::deque<LoopbackEvent> inbox;

  // The membership containers (tag 3, growth step 16).
  WordArray departedKeys{kMembershipAllocTag, nullptr, 0, 0, 16};  // members that left or were dropped
  AddressTable addressTable;
  MemberInfoList memberInfos;
  PairVector pairs{kMembershipAllocTag, nullptr, 0, 0, 16};   // registered for the address table
  WordArray ackKeys{kMembershipAllocTag, nullptr, 0, 0, 16};  // acknowledged the current sequence
  LinkVector links{kMembershipAllocTag, nullptr, 0, 0, 16};   // one link per member slot
  // The members handed to the network core: {member key, the network core's
  // sender id of the member}.
  uint32_t linkTimeoutMs = kPeerLinkSilenceTimeoutMs;  // pushed into every remote member's link
  uint32_t memberLimit = 0;                            // the most members the host admits; 0: no limit
  PairVector networkMembers{kMembershipAllocTag, nullptr, 0, 0, 16};

  SessionParams session;  // the session as the local member started or joined it
  // The join exchange.
  uint32_t state = 0;                         // the exchange step reached (0 idle)
  int32_t joiningKey = 0;                     // the member whose join is under way, or -1 (after reset)
  uint8_t sequence = 0;                       // the host's member-announcement count (wraps)
  uint32_t refuseReason = 0;                  // why the host's listeners refused the join
  uint32_t joinRefused = 0;                   // the host refused our join
  uint32_t slotAssigned = 0;                  // the host gave us our key
  OnlineTimer exchangeTimer;                  // the exchange step's time limit
  uint8_t hostBlob[kMessageBlockBytes] = {};  // the host's blob, sent with the member list
  uint32_t hostBlobLength = 0;
  uint32_t joined = 0;             // our own join exchange completed
  uint32_t addressTableBuilt = 0;  // the address table went to the network core
  // The network core's session ran on that table (its links are then read
  // through the network core until the session has ended).
  uint32_t networkSessionRan = 0;
  uint32_t ownJoinPending = 0;   // we are joining a session hosted elsewhere
  uint32_t remoteLinkUp = 0;     // the link upkeep saw a connected remote link
  uint32_t announcePending = 0;  // our address announcement is due
  int32_t assignableSlots = 0;   // host: waiting links whose address arrived
  HeldControl held[kHeldControlCount];
  uint32_t heldCount = 0;
  // The member a running session hand-over names as the new host, or -1:
  // its take-over counts while the old host is still in the session.
  int32_t handoverKey = -1;
};

// The manager back to its state after creation (storage kept; the link
// time-out, member limit, pairs and sequence stay).
void ResetSession(MembershipManager* manager);

// The argument is not used by the loopback.
MembershipManager* CreateMembershipManager(uint32_t argument);
void DestroyMembershipManager();
MembershipManager* GetMembershipManager();
// The address the instance is found by (default: net_ip's IPv4 at bytes 4..7,
// 1000 at bytes 8..9, port net_port_base).
void MembershipSetLocalAddress(MembershipManager* membership, const PeerAddress* address);
// A session hand-over names the member that takes over as host (-1: none
// runs any more).
void MembershipSetHandoverKey(MembershipManager* membership, int32_t key);
// Cuts an instance off: every member that knows it hears it left, and it
// hears nothing more.
void MembershipLoopbackCut(MembershipManager* membership);
