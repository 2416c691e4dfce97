// The reliable channel's sending side and its timers: header-only messages,
// data (reliable data is kept until the peer acknowledges it, and the last
// few kept messages can go out again ahead of a new one), resend requests for
// a gap, the connect and disconnect handlers that move the connection's
// state, and the periodic step of a connected channel (held messages,
// gap, acknowledgement-only messages, silence). Everything that belongs to
// the connection (its outgoing queue, state, silence timer, socket) is
// reached through ChannelConnection.
#pragma once

#include <cstdint>

#include "online/transport/channel_incoming.h"

// Connection states the channel sets or tests.
inline constexpr uint32_t kChannelStateConnected = 4;
inline constexpr uint32_t kChannelStateDisconnecting = 5;
inline constexpr uint32_t kChannelStateDisconnected = 6;
inline constexpr uint32_t kChannelStateFailed = 0xFFFFFFFFu;  // -1

// A gap's first resend request goes out this long after the gap was seen,
// later ones at the second interval while it lasts.
inline constexpr uint16_t kChannelGapFirstDelayMs = 200;
inline constexpr uint16_t kChannelGapRepeatDelayMs = 500;
// The newest kept message goes again once nothing has been stamped for this
// long, and again at the same interval while it is kept (ChannelResendTail).
inline constexpr uint16_t kChannelTailResendMs = kChannelGapRepeatDelayMs;

// Header-only messages (zeroed header, payload and game-data length 0),
// queued with the flush flag; the queue's answer.
uint32_t ChannelSendConnectRequest(ReliableChannel* channel, ChannelConnection* connection);
uint32_t ChannelSendAccept(ReliableChannel* channel, ChannelConnection* connection);
uint32_t ChannelSendDisconnect(ReliableChannel* channel, ChannelConnection* connection);
uint32_t ChannelSendDisconnectAck(ReliableChannel* channel, ChannelConnection* connection);
uint32_t ChannelSendAck(ReliableChannel* channel, ChannelConnection* connection);

// One application message: `data` starts with its big-endian game-data
// length, the payload is the `size` - 2 bytes after it (at most 2047).
// Reliable messages with a repeat count first queue again, without
// flushing, the kept messages of the last `repeat` numbers and send them
// packed. 0 when something could not be queued (or the size is no
// message), else the queue's answer for the payload.
uint32_t ChannelSendData(ReliableChannel* channel, ChannelConnection* connection, const uint8_t* data,
                         uint32_t size, uint32_t reliable, uint32_t repeat);
// Asks the peer for the messages from the expected number up to the highest
// seen (or up to the one before the oldest held message).
void ChannelSendResendRequest(ReliableChannel* channel, ChannelConnection* connection);
// Room for `count` more bytes among the kept (unacknowledged) messages.
uint32_t ChannelUnackedHasRoom(const ReliableChannel* channel, uint32_t count);
// Keeps a sent reliable message; 1 when kept.
uint32_t ChannelStoreUnacked(ReliableChannel* channel, const uint8_t* message, uint32_t count);

// The newest kept (unacknowledged) message sent again, as it is, when no
// header has been stamped for kChannelTailResendMs and it has not gone again
// for as long: a lost last message shows the peer no gap, so the peer would
// never ask for it.
void ChannelResendTail(ReliableChannel* channel, ChannelConnection* connection);

// Received connect request: answers with an accept, connected, silence
// time-out defaulted, silence timer and last-sent timer (re)started.
int32_t ChannelOnConnectRequest(ReliableChannel* channel, ChannelConnection* connection);
// Received connect accept: connected, timers as for a request, no answer.
int32_t ChannelOnConnectAccept(ReliableChannel* channel, ChannelConnection* connection);
// Received disconnect while connected (or failed): answered, the silence
// timer runs, disconnecting.
int32_t ChannelOnDisconnect(ReliableChannel* channel, ChannelConnection* connection);
// Received disconnect acknowledge: silence timer stopped, disconnected, the
// port left.
int32_t ChannelOnDisconnectAck(ReliableChannel* channel, ChannelConnection* connection);

// A resend request once the gap timer has run its delay (first 200 ms,
// then every 500 ms while the gap lasts).
void ChannelCheckGap(ReliableChannel* channel, ChannelConnection* connection);
// An acknowledgement is owed after this many reliable payload bytes since
// our last header, whatever the time.
inline constexpr uint32_t kChannelAckPayloadBytes = 512;
// An acknowledgement-only message once a quarter of the connection's
// time-out has passed since our last header, or once kChannelAckPayloadBytes
// of reliable data came in; a failed one ends the connection
// (ChannelConnection::OnAckSendFailed). A gap behind the highest number seen
// is asked for again with it.
void ChannelAckStep(ReliableChannel* channel, ChannelConnection* connection);
// Timer work of a connected channel: the acknowledgement step and the
// connection's silence handling.
void ChannelTimersStep(ReliableChannel* channel, ChannelConnection* connection);
// Held messages in order, the gap, the timers.
void ChannelPeriodicStep(ReliableChannel* channel, ChannelConnection* connection);

// The connection's outgoing queue of whole channel messages: each sent as
// its own datagram (a reliable one only when the kept messages have room
// for it, and kept once sent; without room it stays in the queue and the
// messages after it go). 0 after a negative send (the unsent messages stay),
// else 1; the last-sent timer restarts.
uint32_t ConnectionFlushQueue(ReliableChannel* channel, ChannelConnection* connection,
                              TransportBuffer* queue);
// The same queue packed: as many whole messages per datagram as fit below
// the datagram limit, the first header's length field then counting every
// byte after it.
uint32_t ConnectionPackAndFlush(ReliableChannel* channel, ChannelConnection* connection,
                                TransportBuffer* queue);
