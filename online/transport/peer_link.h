// PeerLink: one peer connection on the UDP layer driven from a
// PeerDescription (its connection record): it listens or connects, watches
// the connection on every step, reports a failed re-arm to the peer slot manager (PeerSlotBroadcaster), and
// listens again after the peer has closed. Application messages (a MessageBuffer's two blocks and a 4-byte
// message tag) travel as one frame per channel message: {u16 first block length + 8, 4-byte magic, tag, first
// block, second block}. In loop-back mode nothing touches the network.
//
// Received frames are untrusted: a frame whose magic, length field or
// blocks do not fit is skipped, never copied.
#pragma once

#include <cstdint>

#include "online/message_buffer.h"
#include "online/online_data.h"
#include "online/peer_address.h"
#include "online/session/membership_storage.h"
#include "online/transport/udp_connection.h"

struct PeerDescription {
  uint32_t listen = 0;  // non-zero: listen; 0: connect
  PeerAddress local;
  PeerAddress peer;
  uint32_t parameter = 2;
  uint32_t loopback = 0;  // non-zero: messages are delivered locally
  uint8_t keyId[8] = {};
  uint8_t key[16] = {};
  uint32_t datagramSize = 2048;
};
// The link parameters the membership manager fills before it opens a link.
// Listen word 0, both addresses reset, parameter 2, loop-back 0, size 2048.
void ConnectionInfoInit(PeerDescription* info);
// The same reset (the session id and key keep their bytes).
PeerDescription* ConnectionInfoCopy(PeerDescription* destination, const PeerDescription* source);

// Link states.
inline constexpr uint32_t kLinkIdle = 0;
inline constexpr uint32_t kLinkStarting = 1;
inline constexpr uint32_t kLinkConnected = 2;
inline constexpr uint32_t kLinkEnded = 3;
inline constexpr uint32_t kLinkClosedByPeer = 4;

class PeerLink {
 public:
  PeerLink();                                  // PeerLinkCtor
  PeerLink(const PeerLink& other);             // PeerLinkCopyCtor
  PeerLink& operator=(const PeerLink& other);  // PeerLinkAssign
  virtual ~PeerLink();                         // PeerLinkDtor / PeerLinkDelete
  // Asks the link to stop: started or connected links end (3), the queued
  // messages go, the stop word is set; 1.
  virtual uint32_t Disconnect();
  // Once per network step.
  virtual void Step();
  // Ends a started or connected link (3), forgets the peer address.
  virtual void Close();
  // Takes the parameters and opens: a loop-back link is connected at once;
  // any other is configured and starts (listens or connects) on its next
  // step. 0 when the connection could not be configured.
  virtual uint32_t Open(const PeerDescription* params);

  int32_t id = -1;
  UdpPeerTransport connection;
  uint32_t linkState = kLinkIdle;
  PeerDescription info;
  uint32_t stop = 0;
  uint32_t connected = 0;
  uint32_t linkCode = 0;
  uint32_t silenceTimeout = kPeerLinkSilenceTimeoutMs;
  uint32_t word = 0;
  MessageQueue messages;
  PeerAddress spare;
  uint32_t trailing = 0;
  // The membership manager's marks: the peer's address arrived (the peer
  // address of `info` holds it), and the link is in the network core's
  // address table (its datagrams then come through the network core).
  uint32_t addressKnown = 0;
  uint32_t tableRegistered = 0;
};

void PeerLinkInit(PeerLink* link);
uint32_t PeerLinkDisconnect(PeerLink* link);
uint32_t PeerLinkOpen(PeerLink* link, const PeerDescription* params);
void PeerLinkStep(PeerLink* link);
void PeerLinkClose(PeerLink* link);
void PeerLinkDelete(PeerLink* link, uint32_t flags);
// The connection's status word as a link code, kept in the link.
uint32_t PeerLinkMapConnectionState(PeerLink* link);
// The message as one frame to the peer (the connection's answer); 1 in
// loop-back mode (delivered locally when the tag's first byte is 0); 0 when
// the link is not connected or the blocks do not fit one frame.
uint32_t PeerLinkSendMessage(PeerLink* link, const uint8_t* tag, const MessageBuffer* message);
// The next frame into the tag and message: 1; 0 when nothing is there, the
// link is not connected or in loop-back mode, or only frames that do not
// fit (at most kPeerLinkSkippedFrames per call) came.
uint32_t PeerLinkReceiveMessage(PeerLink* link, uint8_t* tag, MessageBuffer* message);
// The connection's room for size + 256 bytes.
uint32_t PeerLinkAdapter(PeerLink* link, uint32_t size);
void MessageListClear(MessageQueue* list);
void MessageListAssign(MessageQueue* list, const MessageQueue* other);
// A copy of another connection (queues, addresses, settings, channel), on
// the other's port when it was attached.
void ConnectionAssign(PeerConnection* connection, const PeerConnection* other);
