// The UDP layer under the peer transports: one console-protocol socket per
// local port in use (a PortEndpoint, shared by every connection on that
// port, closed by the last one to leave), the non-blocking receive that
// drains the socket and hands each datagram to the connection whose peer
// sent it, and the send of one message as one datagram (the datagram's
// first 16-bit field carries the game-data length plus 6, as the console
// protocol counts it; the caller's bytes are left as they were).
//
// Datagrams and their sources are untrusted: a source that does not
// translate to a secure address matches no connection, and a listening
// connection adopts a new peer only from a connect request whose source
// translates.
#pragma once

#include <cstdint>

#include "online/lockstep/session_peer.h"
#include "online/online_list.h"
#include "runtime/xapi/xsocket.h"

// Connection states before the connection is made: new, configured,
// listening (it accepts the first peer no other user of its port matches),
// calling a peer; then connected (kConnectionConnected), disconnecting and
// disconnected (kChannelStateDisconnecting, kChannelStateDisconnected).
inline constexpr uint32_t kConnectionNew = 0;
inline constexpr uint32_t kConnectionConfigured = 1;
inline constexpr uint32_t kConnectionListening = 2;
inline constexpr uint32_t kConnectionCalling = 3;
// The dotted text ConnectionAttach writes: at most 15 characters.
inline constexpr int kPeerAddressTextBytes = 16;

struct PortEndpoint {
  int32_t socket = -1;
  uint16_t port = 0;
  OnlineList<PeerConnection*> users;  // attach order
};

// Every endpoint of the current library instance, in creation order (each
// instance of one process has its own list; an endpoint leaves it with its
// last user).
OnlineListObject& PortEndpointRegistry();

// Creates, configures and binds the connection's socket (console protocol,
// "any" address, the connection's local port) when it has none: 1 when a
// socket was made; 0 when it had one or the socket layer refused (logged;
// the handle stays -1 and a later open tries again).
uint32_t TransportOpen(PeerConnection* connection);
// Non-blocking, address reuse.
void TransportConfigureSocket(PeerConnection* connection);
// Every waiting datagram (at most kTransportReceiveBatch per call) to the
// user of the port whose peer sent it, or to the port's last listening user
// when it is a connect request from a new peer; others are dropped. Nothing
// while the channel's receive-enable word is 0.
void TransportReceive(ReliableChannel* channel, PeerConnection* connection);
// The UDP send of an attached connection (TransportSend's real path): the
// socket layer's result.
int32_t PortTransportSend(PeerConnection* connection, const uint8_t* data, uint32_t length);
void TransportClose(PeerConnection* connection);
// 1 when the source is the connection's peer: the same port, and a source
// that translates to the connection's remote address block.
uint32_t ConnectionMatchesSource(PeerConnection* connection, const XSOCKADDR_IN* source);
// Makes the source the connection's peer (its translation and port); 0 when
// it does not translate (nothing changes).
uint32_t ConnectionAdoptSource(PeerConnection* connection, const XSOCKADDR_IN* source);
// Clears the remote address, writes the dotted text of `address` into
// `text` (16 bytes: at most 15 characters) and its port into `port`, and
// attaches the connection to its port's endpoint.
void ConnectionAttach(PeerConnection* connection, const PeerAddress* address, char* text, uint16_t* port);
PortEndpoint* FindPortEndpoint(uint16_t port);
PortEndpoint* CreatePortEndpoint(PeerConnection* connection);
void AttachToPortEndpoint(PeerConnection* connection);
void DetachFromPortEndpoint(PeerConnection* connection);
// A take-over's registration: the user entry of `from` on the endpoint of
// `to`'s local port now names `to`, in the same place, and `to` uses the
// port's socket; `from` is off the port. 0 (nothing changes) when there is
// no such endpoint or `from` is not among its users.
uint32_t PortEndpointTransferUser(PeerConnection* from, PeerConnection* to);
void PortEndpointRegistryRemove(PortEndpoint* endpoint);
// Appends a datagram to the connection's channel incoming buffer (whole or
// not at all); 1 when it went in.
uint32_t ConnectionAppendIncoming(PeerConnection* connection, const uint8_t* bytes, uint32_t count);
// The channel's parse of what has arrived.
void ConnectionProcessIncoming(PeerConnection* connection);
