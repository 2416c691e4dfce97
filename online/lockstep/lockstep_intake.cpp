// The receive side: reading datagrams from the connections, the intake that
// takes them apart into messages, and the delivery of used data to the game.
#include <cstring>
#include <vector>

#include "online/lockstep/detail/lockstep_internal.h"
#include "online/online_data.h"

using lockstep_detail::HolderSender;

namespace {

// The size a control message of this kind must have (0: no handler).
uint32_t ControlSize(uint32_t kind, const uint8_t* msg, int32_t left) {
  switch (kind) {
    case 0:
    case 3:
    case 4:
    case 5:
    case 7:
    case 9:
      return 8;
    case 1:
    case 2:
    case 6:
    case 8:
    case 10:
    case 11:
      return 12;
    case 13:
    case 14:
      return 20;
    case 15:
      return 16;
    case 16:
      // This kind carries its data length in byte 8, so at least 9 bytes must be there to read it.
      // A length of 4 gives 20. Since the size must also match the one-byte size field, the data
      // can be at most 239 bytes long.
      return left >= 9 ? 16u + msg[8] : 0;
    default:
      return 0;
  }
}

// This table and ControlSize must cover the same kinds. A kind entered in only one of them is
// refused by LockstepDispatchControl, as happens with 12, which is in neither.
LockstepHandler ControlHandler(uint32_t kind) {
  switch (kind) {
    case 0:
      return LockstepOnHello;
    case 1:
      return LockstepOnAck;
    case 2:
      return LockstepOnDelay;
    case 3:
      return LockstepOnRestart;
    case 4:
      return LockstepOnFinish;
    case 5:
      return LockstepOnFinishAck;
    case 6:
      return LockstepOnLeave;
    case 7:
      return LockstepOnReady;
    case 8:
      return LockstepOnReport;
    case 9:
      return LockstepOnGo;
    case 10:
      return LockstepOnKeepAlive;
    case 11:
      return LockstepOnStop;
    case 13:
      return LockstepOnSwitch;
    case 14:
      return LockstepOnJoinRequest;
    case 15:
      return LockstepOnJoinGrant;
    case 16:
      return LockstepOnGameData;
    default:
      return nullptr;
  }
}

uint32_t ConnectionIndex(const LockstepManager* lockstep, const PeerConnection* c) {
  for (uint32_t i = 0; i < lockstep->connections.count; ++i) {
    if (lockstep->connections.data[i] == c) return i;
  }
  // No entry has this index, so it stands for a connection that is not in the list.
  return 0xFFFFFFFFu;
}

}  // namespace

int32_t LockstepDispatchControl(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg,
                                int32_t left) {
  if (left < 8) return 0;
  const uint32_t kind = PeekPeerMessageCode(msg);
  const uint32_t size = ControlSize(kind, msg, left);
  LockstepHandler handler = ControlHandler(kind);
  // A size byte that differs from the kind's size, or runs past the record,
  // would make the walk stall or read past the message.
  if (handler == nullptr || size == 0 || msg[1] != size || int32_t(size) > left) return 0;
  // The result steers the walk in LockstepReadIncoming: a positive number is the bytes taken, a
  // negative one the bytes to step over but keep queued, and 0 drops the rest of the record.
  return handler(lockstep, holder, msg, left);
}

int32_t LockstepOnInputNone(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg,
                            int32_t left) {
  if (msg[1] != 4 || left < 4) return 0;
  SessionPeer* sender = lockstep_detail::TrustedSender(lockstep, holder);
  if (sender == nullptr) return lockstep_detail::Drop(lockstep, "input sender", 4);
  sender->lastFrame = PeekPeerMessageField(msg);
  InputNoneMessage m;
  LoadPeerMessage(&m, msg);
  PeerRecordQueuePush(&lockstep->ReceivedStore, sender->id, &m);
  PeerMessageDestroy(&m);
  return 4;
}

int32_t LockstepOnInputData(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg,
                            int32_t left) {
  const uint32_t size = msg[1];
  // Four bytes of head and the channel byte are the least an input with data can have. A size of 9
  // therefore carries 4 data bytes, and a size of 5 none.
  if (size < 5 || int32_t(size) > left) return 0;
  SessionPeer* sender = lockstep_detail::TrustedSender(lockstep, holder);
  if (sender == nullptr) return lockstep_detail::Drop(lockstep, "input sender", int32_t(size));
  sender->lastFrame = PeekPeerMessageField(msg);
  lockstep->ReceivedStore.AppendInputData(sender->id, msg, 5, msg + 5, size - 5);
  return int32_t(size);
}

// Walks the queued records, each a 12-byte head and a payload of messages. In the payload, t is
// the number of bytes still there and v the offset of the next message. Taken bytes are cut out,
// so t shrinks and v stays; kept bytes move v on. For a payload of 20, a result of 8 leaves t at
// 12, and a result of -12 then moves v to 12 and ends the record.
uint32_t LockstepReadIncoming(LockstepManager* lockstep) {
  ByteQueue& q = lockstep->incomingQueue;
  uint32_t record = 0;
  while (q.Used() != record) {
    if (uint64_t(record) + 12 > q.Used()) {  // a torn record: nothing else lies behind it
      PeerBufferRemoveRange(&q, record, q.Used() - record);
      break;
    }
    uint8_t holder[12];
    // The queue has four bytes in front of the 8-byte packet header. The copy puts the header
    // first, where PeerPacketCount expects it, and stays valid while bytes are removed from the
    // queue.
    std::memcpy(holder + 8, PeerBufferAt(&q, record), 4);
    std::memcpy(holder, PeerBufferAt(&q, record + 4), 8);
    const uint32_t payload = record + 12;
    int32_t t = int32_t(PeerPacketCount(holder));
    // The count in the header may claim more than the queue holds. It is cut to what is there, so
    // the walk stays inside the queue.
    if (uint64_t(payload) + uint32_t(t) > q.Used()) t = int32_t(q.Used() - payload);
    int32_t v = 0;
    while (t - v > 0) {
      // The pointer is fetched anew for each message, because a removal shifts the bytes behind
      // it.
      const uint8_t* msg = PeerBufferAt(&q, payload + uint32_t(v));
      const int32_t left = t - v;
      if (left < 2) {
        PeerBufferRemoveRange(&q, payload + uint32_t(v), uint32_t(left));
        t = v;
        lockstep_detail::Drop(lockstep, "short message", 0);
        break;
      }
      const uint8_t category = PeekPeerMessageClass(msg);
      int32_t r = 0;
      switch (category) {
        case kMessageInputNone:
          r = LockstepOnInputNone(lockstep, holder, msg, left);
          break;
        case kMessageInputData:
          r = LockstepOnInputData(lockstep, holder, msg, left);
          break;
        case kMessageRelay:
          r = LockstepOnRelay(lockstep, holder, msg, left);
          break;
        case kMessageControl:
          r = LockstepDispatchControl(lockstep, holder, msg, left);
          break;
        default:
          r = 0;
          break;
      }
      // A result larger than the rest of the record would remove or skip bytes of the next one, so
      // it is handled like a message nobody understood.
      if (r > left || -r > left) r = 0;
      if (r > 0) {
        PeerBufferRemoveRange(&q, payload + uint32_t(v), uint32_t(r));
        t -= r;
      } else if (r < 0) {
        v += -r;
      } else {
        // No handler can take it: the rest of this record is dropped, so the
        // walk neither stalls nor reads what it does not understand.
        PeerBufferRemoveRange(&q, payload + uint32_t(v), uint32_t(left));
        t = v;
        lockstep_detail::Drop(lockstep, "unknown or malformed message", 0);
      }
    }
    if (t != 0) {
      uint8_t* h = PeerBufferAt(&q, record + 4);
      // The head must state what is left. With the old count, the next walk would read into the
      // record behind this one.
      PeerPacketSetCount(h, HolderSender(holder), uint32_t(t));
      record = payload + uint32_t(v);
    } else {
      // Nothing is left but the head. Once it is gone the next record starts at the same position,
      // so record is not moved.
      PeerBufferRemoveRange(&q, record, 12);
    }
  }
  return 1;
}

// ---------------------------------------------------------------------------

uint32_t LockstepReceiveRaw(LockstepManager* lockstep, const uint8_t* bytes, uint32_t length,
                            PeerConnection* connection) {
  // 255 tells the callback that no peer belongs to this connection.
  uint8_t sender = 255;
  for (uint32_t i = 0; i < lockstep->peers.count; ++i) {
    if (lockstep->peers.data[i]->connection == connection && connection != nullptr) {
      sender = lockstep->peers.data[i]->id;
      break;
    }
  }
  // The first two bytes hold the length without themselves, so a framed datagram of 100 bytes
  // starts with 98. For a framed one the function returns 0, which leaves all bytes to the caller;
  // otherwise it returns the full length and the caller stops.
  const bool framed = length >= 8 && LoadBE16(bytes) == uint16_t(length - 2) &&
                      std::memcmp(bytes + 2, kLockstepRecordMarker, 4) == 0;
  if (framed) return 0;
  // Anything else (the session transport's membership datagrams among it)
  // is raw data, passed whole.
  if (lockstep->rawDataCallback != nullptr) lockstep->rawDataCallback(sender, bytes, length);
  return length;
}

uint32_t LockstepPollConnections(LockstepManager* lockstep) {
  ByteQueue& q = lockstep->incomingQueue;
  if (q.Base() == nullptr || PeerBufferFree(&q, nullptr) == 0) return 0;
  std::vector<uint8_t> buffer(kLockstepReceiveBuffer);
  for (uint32_t c = 0; c < lockstep->connections.count; ++c) {
    PeerConnection* connection = lockstep->connections.data[c];
    if (connection->connectionState != kConnectionConnected) continue;
    // Datagrams are only taken while a whole one fits: what does not stay
    // in the connection for a later frame.
    while (PeerBufferFree(&q, nullptr) >= 12 + kLockstepOutgoingBytes) {
      std::memset(buffer.data(), 0, buffer.size());
      const int32_t n = PeerConnectionReceive(connection, buffer.data(), uint32_t(buffer.size()));
      if (n < 1) break;
      const uint32_t len = uint32_t(n) > buffer.size() ? uint32_t(buffer.size()) : uint32_t(n);
      uint32_t p = 0;
      // One datagram can hold several packets, each with an 8-byte header. Payloads of 20 and 4 in
      // 40 bytes move p from 0 to 28 and then to 40, where the loop ends.
      do {
        p += LockstepReceiveRaw(lockstep, buffer.data(), len, connection);
        if (p >= len) break;
        if (p + 8 > len) {
          lockstep_detail::Drop(lockstep, "short datagram header", 0);
          break;
        }
        const uint8_t* header = buffer.data() + p;
        const uint32_t payload = PeerPacketCount(header);
        // A payload that the queue could not hold even empty, or that runs
        // past the datagram, ends the datagram.
        if (uint64_t(p) + 8 + payload > len || payload > PeerBufferMaxPayload(&q)) {
          lockstep_detail::Drop(lockstep, "datagram length", 0);
          break;
        }
        if (!IncomingQueueWriteEntry(&q, ConnectionIndex(lockstep, connection), header, header + 8, payload))
          break;
        p += payload + 8;
      } while (p < len);
    }
  }
  return 1;
}

// Hands the used records of ReceivedStore to the game through deliveredStore and removes them,
// including those it refuses. Inputs not yet used stay. What the game got from the previous call
// is cleared first, so it has to be read before the next one.
uint32_t LockstepDeliverReceived(LockstepManager* lockstep) {
  MessageStore& s = lockstep->ReceivedStore;
  lockstep->deliveredStore.Clear();  // drops what the game has read
  uint32_t r = PeerRecordQueueStep(&s, kNoRecord);
  while (r < s.End()) {
    const uint8_t* msg = s.Message(r);
    const uint32_t size = s.MessageSize(r);
    const uint8_t category = size > 0 ? PeekPeerMessageClass(msg) : 0;
    if (category == kMessageUsedNone || category == 9) {
      s.Remove(r);
      // The next record has moved to this position, so r stays as it is.
      continue;
    }
    if (category != kMessageUsedData) {
      r = PeerRecordQueueStep(&s, r);
      continue;
    }
    if (size >= 5) {
      const uint8_t sender = s.Sender(r);
      const uint8_t channel = msg[4];
      const uint8_t* data = msg + 5;
      const uint32_t n = size - 5;
      if (channel == 255) {
        // A relayed switch change: honoured only from the relay.
        SessionPeer* named = n >= 20 ? LockstepFindPeer(lockstep, data[18]) : nullptr;
        // Index 32 marks a record too short to hold a switch message, and the range test below
        // refuses it.
        const uint32_t index = n >= 20 ? LoadBE32(data + 8) : 32;
        if (named != nullptr && data[0] == kMessageControl && data[1] == 20 && LoadBE32(data + 4) == 13 &&
            index < 32 && sender == lockstep_detail::LowestActiveParticipant(lockstep, data[18])) {
          SessionPeerSetSwitch(named, index, LoadBE32(data + 12) != 0);
        } else {
          lockstep_detail::Drop(lockstep, "relayed switch", 0);
        }
      } else if (channel <= 100) {
        // Channels up to 100 carry plain game data in the input itself, so the sender of the input
        // is also its source.
        lockstep->deliveredStore.Write(channel, sender, data, n, 1);
      } else if (n >= 16 && data[0] == kMessageControl && LoadBE32(data + 4) == 16 && 16u + data[8] <= n) {
        const uint8_t length = data[8];
        const uint8_t headChannel = data[9];
        const uint8_t producer = data[10];
        const bool fromRelay = sender == lockstep_detail::LowestActiveParticipant(lockstep, producer);
        // The producer is bounded here before it is used as an index into lastDeliveredFrame. Data
        // must come from its producer or from the relay, and both channel fields have to agree.
        if (producer >= kLockstepMaxIds || (sender != producer && !fromRelay) || headChannel != channel) {
          lockstep_detail::Drop(lockstep, "game data head", 0);
        } else if (channel == 254) {
          // This is the receiving end of the four-byte notice sent by LockstepCheckPeers, with the
          // id of the lost console in the first byte. A notice that names the local console is
          // refused.
          SessionPeer* lost = length == 4 ? LockstepFindPeer(lockstep, data[16]) : nullptr;
          if (lost != nullptr && lost->id != lockstep->localId &&
              sender == lockstep_detail::LowestActiveParticipant(lockstep, 255)) {
            lost->peerState = kPeerDropped;
            SessionPeerSetFlag(lost, kPeerFlagDeparted, 1);
          } else {
            lockstep_detail::Drop(lockstep, "lost-console notice", 0);
          }
        } else {
          // The length from the head is used and not the rest of the record, which may be longer.
          // The game sees the producer as the source, even when the relay passed the data on.
          lockstep->deliveredStore.Write(channel, producer, data + 16, length, 1);
          if (producer == lockstep->localId) lockstep->observerSendBusy = 0;
          const uint32_t frame = LoadBE32(data + 12);
          // Only a higher frame is stored, so data arriving out of order does not move the mark
          // back.
          if (frame > lockstep->lastDeliveredFrame[producer]) lockstep->lastDeliveredFrame[producer] = frame;
        }
      } else {
        lockstep_detail::Drop(lockstep, "game data record", 0);
      }
    }
    s.Remove(r);
  }
  return 1;
}
