// The reliable channel's receiving side: the parse loop over the incoming
// buffer and the handlers of the messages it can take without the transport
// object. What belongs to the connection (its delivery ring, its silence
// timer, sending a datagram, the connect and disconnect handling that moves
// its state) is reached through ChannelConnection, which the transport
// object implements and tests fake.
#pragma once

#include <cstdint>

#include "online/transport/channel_header.h"

class ChannelConnection;
// The connect and disconnect handlers by type (1, 2, 5, 6); 0 for another type.
int32_t ChannelOnControlMessage(ReliableChannel* channel, ChannelConnection* connection,
                                const TransportMessageHeader& header);

class ChannelConnection {
 public:
  virtual ~ChannelConnection() = default;
  // Room in the delivery ring for `count` more bytes.
  virtual bool DeliveryHasRoom(uint32_t count) = 0;
  // Appends to the delivery ring; non-zero when the bytes went in.
  virtual int DeliveryAppend(const uint8_t* bytes, uint32_t count) = 0;
  // Restarts the silence timer when it runs.
  virtual void RestartSilenceTimer() {}
  // Sends one message as one datagram; the bytes sent (0: nothing went out).
  virtual int32_t TransportSend(const uint8_t* message, uint32_t size) = 0;
  // Connect request, connect accept, disconnect, disconnect acknowledge. Their
  // result is the handler's (0 or more: consumed; negative: kept for a later
  // pass). The channel's own handlers (ChannelOnControlMessage) unless a
  // connection takes them itself.
  virtual int32_t OnControlMessage(ReliableChannel* channel, const TransportMessageHeader& header);

  // The connection's outgoing queue: appends `count` bytes; with `flush` set
  // the queue is then sent (ConnectionFlushQueue). 1 when queued (and sent);
  // 0 when they do not fit (the connection has failed then).
  virtual uint32_t QueueSend(const uint8_t*, uint32_t, uint32_t) { return 0; }
  // Sends the queued messages packed into shared datagrams.
  virtual uint32_t PackAndFlush() { return 0; }
  // The connection's state word (4 connected, 5 disconnecting, 6
  // disconnected, -1 failed) and its silence time-out (milliseconds) and timer.
  virtual uint32_t GetState() { return 0; }
  virtual void SetState(uint32_t) {}
  virtual uint32_t GetSilenceTimeout() { return 0; }
  virtual void SetSilenceTimeout(uint32_t) {}
  virtual bool SilenceTimerRunning() { return false; }
  virtual void StopSilenceTimer() {}
  virtual void StartSilenceTimer() {}
  // 1 once the silence timer has run its time-out.
  virtual bool SilenceExpired() { return false; }
  // The peer went silent: the connection leaves its port and is marked.
  virtual void OnSilence() {}
  // Leaves the shared socket of its port; the socket word becomes -1.
  virtual void DetachFromPort() {}
  // Room for `count` more bytes in the connection's outgoing queue; held
  // messages are delivered only while it has some.
  virtual bool OutgoingHasRoom(uint32_t) { return true; }
  // An acknowledgement could not go out: the socket is closed and the
  // connection ends (its status 5).
  virtual void OnAckSendFailed() {}
};

// Why a datagram from the connection's peer cannot come from the peer's own
// channel, found before any of it is used.
enum class ChannelDatagramFault : uint8_t {
  kNone,
  kForged,      // a type or field no channel sends, or an acknowledgement no peer could send
  kTruncated,   // its last message runs past its end
  kOutOfOrder,  // a number farther from the expected one than the peer can have in flight
};
// Checks every message of a received datagram against the channel's own
// numbers; kNone when all of it may be taken in.
ChannelDatagramFault ChannelScreenDatagram(const ReliableChannel* channel, const uint8_t* bytes, uint32_t n);
// "forged", "truncated", "out-of-order" (empty for kNone).
const char* ChannelDatagramFaultName(ChannelDatagramFault fault);

// Appends one datagram as it arrived to the incoming buffer; false, nothing
// appended, when it does not fit. A datagram packed from several messages
// carries the game-data bytes of all of them in its first length field (the
// console protocol's word); its first message is given its own back, as the
// later ones carry theirs.
bool ChannelAppendDatagram(ReliableChannel* channel, const uint8_t* bytes, uint32_t n);

// Parses every whole message in the incoming buffer and dispatches it; a
// message that fails ChannelCheckMessage drops the rest of the buffer (the
// rest of its datagram and anything behind it cannot be framed).
void ChannelProcessIncoming(ReliableChannel* channel, ChannelConnection* connection);

// Reliable data: delivered when it is the expected number, held when it is
// ahead of a gap, dropped when it was delivered already. Returns the payload
// bytes consumed, or -length to keep it (no room in the ring or the hold).
int32_t ChannelOnReliableData(ReliableChannel* channel, ChannelConnection* connection,
                              const TransportMessageHeader& header, const uint8_t* payload, uint32_t length);
// Unreliable data goes to the ring at once; returns length.
int32_t ChannelOnUnreliableData(ReliableChannel* channel, ChannelConnection* connection,
                                const TransportMessageHeader& header, const uint8_t* payload,
                                uint32_t length);
// Answers a resend request: sends the kept messages from its first number up
// to its last, oldest first; returns length.
int32_t ChannelResend(ReliableChannel* channel, ChannelConnection* connection,
                      const TransportMessageHeader& header, const uint8_t* payload, uint32_t length);
// Moves held messages that have come into order to the delivery ring.
void ChannelDeliverHeld(ReliableChannel* channel, ChannelConnection* connection);
