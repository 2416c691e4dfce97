/*
 * Passes the reliable channel's calls on to one PeerConnection. Received bytes go into its
 * incoming ring, outgoing messages wait in its outgoing buffer, and state, time-out and close
 * reason are fields of the connection itself. The flush functions get this side as an argument and
 * come back through TransportSend to put each datagram out. ConnectionChannelSide has to bind the
 * side first, since the methods use the pointer unchecked.
 */
#include "online/transport/peer_channel_side.h"

#include "online/lockstep/session_peer.h"
#include "online/peer/peer_transport.h"
#include "online/transport/channel_send.h"
#include "online/transport/port_endpoint.h"
#include "online/transport/transport_ring.h"
#include "online/transport/udp_connection.h"

bool PeerChannelSide::DeliveryHasRoom(uint32_t count) {
  return TransportRingHasRoom(connection->incoming, count);
}

int PeerChannelSide::DeliveryAppend(const uint8_t* bytes, uint32_t count) {
  return TransportRingAppend(&connection->incoming, bytes, count) ? 1 : 0;
}

void PeerChannelSide::RestartSilenceTimer() { TransportRestartTimer(connection); }

int32_t PeerChannelSide::TransportSend(const uint8_t* message, uint32_t size) {
  // The :: is needed: inside the class the plain name finds this two-argument method first and the
  // call would not compile.
  return ::TransportSend(connection, message, size);
}

// Without flush the bytes stay in the buffer and the answer is 1, so several messages can be
// queued and then leave together through PackAndFlush. A failed append also moves the connection
// to kTransportOverflowed, so the caller sees more than the 0.
uint32_t PeerChannelSide::QueueSend(const uint8_t* bytes, uint32_t count, uint32_t flush) {
  if (TransportBufferAppend(&connection->outgoing, bytes, count) == 0) {
    connection->connectionState = kTransportOverflowed;
    return 0;
  }
  return flush ? ConnectionFlushQueue(&connection->layer.channel, this, &connection->outgoing) : 1;
}

uint32_t PeerChannelSide::PackAndFlush() {
  return ConnectionPackAndFlush(&connection->layer.channel, this, &connection->outgoing);
}

uint32_t PeerChannelSide::GetState() { return connection->connectionState; }
void PeerChannelSide::SetState(uint32_t state) { connection->connectionState = state; }
uint32_t PeerChannelSide::GetSilenceTimeout() { return connection->timeoutMs; }
void PeerChannelSide::SetSilenceTimeout(uint32_t ms) { connection->timeoutMs = ms; }
bool PeerChannelSide::SilenceTimerRunning() { return connection->timeoutTimer.running != 0; }
void PeerChannelSide::StopSilenceTimer() { TransportStopTimer(connection); }

void PeerChannelSide::StartSilenceTimer() {
  ClearTriple(&connection->timeoutTimer);
  TimerStart(&connection->timeoutTimer);
}

// A time-out of 0 switches the check off, even with the timer running.
bool PeerChannelSide::SilenceExpired() {
  return connection->timeoutMs != 0 && connection->timeoutTimer.running != 0 &&
         TimerElapsedMs(&connection->timeoutTimer) >= connection->timeoutMs;
}

void PeerChannelSide::OnSilence() {
  // Timed out: the port is left and the reason kept for the layer above.
  TransportStopTimer(connection);
  DetachFromPortEndpoint(connection);
  // PeerLinkMapConnectionState turns this 3 into link code 3.
  connection->closeReason = 3;
}

void PeerChannelSide::DetachFromPort() { DetachFromPortEndpoint(connection); }

bool PeerChannelSide::OutgoingHasRoom(uint32_t count) { return ConnectionHasRoom(connection, count) != 0; }

void PeerChannelSide::OnAckSendFailed() {
  DetachFromPortEndpoint(connection);
  connection->closeReason = kConnectionStatusClosed;
}

// The pointer is null until the first call here; later calls just write the same address again.
PeerChannelSide* ConnectionChannelSide(PeerConnection* connection) {
  connection->layer.side.connection = connection;
  return &connection->layer.side;
}
