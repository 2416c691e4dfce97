// One datagram connection to one peer (PeerConnection = PeerConnection): its
// life cycle (idle 0, configured 1, open 2, connecting 3, connected 4,
// closing 5, closed 6, -1 the outgoing buffer overflowed), its outgoing
// buffer of packets (the peer packet header of the peer buffers), packed into
// datagrams below 1024 bytes, and its ring of received packets.
//
// Two delivery layers lie under it. A connection on the UDP layer
// (UdpPeerTransport, the one every peer link holds) goes through its
// reliable channel and its port's shared socket
// (online/transport/udp_connection.h). A connection with datagram calls of
// its own (SendDatagram / ReceiveDatagram: the test and lockstep ones)
// carries connect, answer and close as control packets (packet flags 1, 2,
// 5), without retransmission; its received datagrams are untrusted: one goes
// into the ring only when it is a whole sequence of well-formed packets that
// fits.
#pragma once

#include <cstdint>

#include "online/lockstep/session_peer.h"

inline constexpr uint32_t kTransportOverflowed = 0xFFFFFFFFu;  // state -1

void PeerTransportCtor(PeerConnection* transport);
// Every member back to its reset value; the buffers at their sizes (storage
// reallocated under tag 4 only when a size changes, always zeroed); the own
// address from the console. A buffer that cannot be had stays empty.
void PeerTransportReset(PeerConnection* transport);
void PeerTransportDelete(PeerConnection* transport, uint32_t flags);
uint32_t PeerTransportConfigure(PeerConnection* transport, const TransportSettings* settings);
void PeerTransportTakeOver(PeerConnection* transport, PeerConnection* other);
uint32_t PeerTransportSetOwnAddress(PeerConnection* transport, const PeerAddress* address);
uint32_t PeerTransportOpen(PeerConnection* transport, uint32_t timeoutMs);
uint32_t PeerTransportConnect(PeerConnection* transport, const PeerAddress* address);
void PeerTransportClose(PeerConnection* transport);
void PeerTransportUpdate(PeerConnection* transport);

// Application data as one data packet (state 4 only); 1 when queued.
uint32_t PeerTransportSend(PeerConnection* transport, const uint8_t* data, uint32_t length, uint32_t a,
                           uint32_t b);
// Appends raw bytes to the outgoing buffer; 0 without room or data.
uint32_t TransportSendRaw(PeerConnection* transport, const uint8_t* data, uint32_t length);
// Appends one whole packet (header included); without room the state
// becomes -1 and 0 is answered. Urgent packets are flushed at once.
uint32_t TransportQueue(PeerConnection* transport, const uint8_t* packet, uint32_t size, uint32_t urgent);
// Sends the queued packets as datagrams below 1024 bytes; 0 after a send
// error (the unsent bytes stay), 1 when the buffer is empty.
uint32_t TransportFlush(PeerConnection* transport);
// The next received data packet as {u16 big-endian n, n payload bytes}:
// n + 2; 0 when there is none (or the state is not 4); a negative shortfall
// when the destination is too small, the packet then staying in the ring.
// On the UDP layer the prefix is the message's game-data length (the
// connection's ConnectionReadMessage); the answer still counts n + 2.
int32_t TransportReadPacket(PeerConnection* transport, uint8_t* destination, uint32_t capacity);
// One datagram to the peer: the bytes sent, negative on error.
int32_t TransportSend(PeerConnection* transport, const uint8_t* bytes, uint32_t length);
// Takes the waiting datagrams into the ring (malformed ones dropped).
void TransportReceive(PeerConnection* transport);
// The delivery layer's first step: control packets at the ring's front.
void TransportLayerStep(PeerConnection* transport);

uint32_t TransportHasRoom(const PeerConnection* transport, uint32_t size);
uint32_t TransportFreePercent(const PeerConnection* transport);
uint32_t TransportInboundHasRoom(const PeerConnection* transport, uint32_t n);
void PeerTransportClearBuffers(PeerConnection* transport);
void CopyTransportSettings(TransportSettings* destination, const TransportSettings* source);

inline void TransportSetTimeout(PeerConnection* transport, uint32_t ms) { transport->timeoutMs = ms; }
inline uint32_t TransportGetTimeout(const PeerConnection* transport) { return transport->timeoutMs; }
void TransportRestartTimer(PeerConnection* transport);
void TransportStopTimer(PeerConnection* transport);
void TransportEnsureTimer(PeerConnection* transport);
void TransportCheckTimeout(PeerConnection* transport);
