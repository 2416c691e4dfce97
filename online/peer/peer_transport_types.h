// The members of a peer transport: its settings block, its outgoing buffer,
// its incoming ring and the state of the delivery layer on its socket.
#pragma once

#include <cstdint>

#include "online/transport/channel_header.h"
#include "online/transport/peer_channel_side.h"
#include "online/transport/transport_buffer.h"
#include "runtime/xapi/xnet.h"
#include "runtime/xapi/xsocket.h"

// The 36-byte settings a session hands a transport: three words, the
// session's key id and key (runtime data of the session, never constants).
struct TransportSettings {
  uint32_t words[3] = {1, 1, 2048};
  uint8_t keyId[8] = {};
  uint8_t key[16] = {};
};

// Packets (messages) queued for sending, one after the other: a transport
// byte buffer.

// Received packets (the delivery ring); equal positions mean an empty ring.
// Its operations are in online/transport/transport_ring.h.
struct TransportRing {
  uint8_t* data = nullptr;
  uint32_t size = 0;  // capacity
  uint32_t write = 0;
  uint32_t read = 0;
};

// The datagrams a connection's peer sent that were dropped, by kind
// (ChannelDatagramFault less kNone): how many, and the time since the last
// one.
struct PeerFaultCounts {
  uint32_t dropped[3] = {};
  OnlineTimer quiet[3] = {};
};

// The delivery layer's state for one transport: its registration on the
// shared socket, and the UDP layer's own members: the reliable channel, the
// peer's last computed socket address, the translation of the last datagram
// source compared with this connection, and whether it is a user of its
// port's shared socket (online/transport/port_endpoint.h).
struct TransportLayer {
  uint32_t registered = 0;
  uint32_t droppedDatagrams = 0;  // malformed or without room
  ReliableChannel channel;
  XSOCKADDR_IN cachedDestination;
  XNADDR lastSource;
  uint32_t attached = 0;
  PeerChannelSide side;
  // 1 for a connection on the UDP layer (UdpPeerTransport): its life cycle,
  // sends and reads go through the reliable channel and its port's socket.
  uint32_t udp = 0;
  PeerFaultCounts faults;
};
