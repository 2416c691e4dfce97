// The receive side: reading datagrams from the connections, the intake that
// takes them apart into messages, and the delivery of used data to the game.
#include <cstring>
#include <vector>

#include "online/lockstep/detail/d08_internal.h"
#include "online/online_data.h"

using d08_detail::HolderSender;

namespace {

// The size a control message of this kind must have (0: no handler).
uint32_t ControlSize(uint32_t kind, const uint8_t* msg, int32_t left) {
  // The kinds listed here and in ControlHandler have to agree: the dispatcher refuses a kind that
  // lacks either a size or a handler, so a new kind needs an entry in both.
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
      // Kind 16 is the one of variable size: a 16-byte head plus as many data bytes as byte 8
      // tells, so a 20 there gives 36. Byte 8 lies just past the 8 bytes the dispatcher has
      // checked, hence the test for 9.
      return left >= 9 ? 16u + msg[8] : 0;
    default:
      return 0;
  }
}

D08Handler ControlHandler(uint32_t kind) {
  switch (kind) {
    case 0:
      return ServiceD08OnHello;
    case 1:
      return ServiceD08OnAck;
    case 2:
      return ServiceD08OnDelay;
    case 3:
      return ServiceD08OnRestart;
    case 4:
      return ServiceD08OnFinish;
    case 5:
      return ServiceD08OnFinishAck;
    case 6:
      return ServiceD08OnLeave;
    case 7:
      return ServiceD08OnReady;
    case 8:
      return ServiceD08OnReport;
    case 9:
      return ServiceD08OnGo;
    case 10:
      return ServiceD08OnKeepAlive;
    case 11:
      return ServiceD08OnStop;
    case 13:
      return ServiceD08OnSwitch;
    case 14:
      return ServiceD08OnJoinRequest;
    case 15:
      return ServiceD08OnJoinGrant;
    case 16:
      return ServiceD08OnGameData;
    default:
      return nullptr;
  }
}

// Matches by pointer, and 0xFFFFFFFF says that the connection is not in the list. The index is
// what a queued record stores for its connection.
uint32_t ConnectionIndex(const ServiceManagerD08* d08, const PeerConnection* c) {
  for (uint32_t i = 0; i < d08->connections.count; ++i) {
    if (d08->connections.data[i] == c) return i;
  }
  return 0xFFFFFFFFu;
}

}  // namespace

// The result tells ServiceD08Intake what to do with the bytes. A positive count is removed from
// the queue, a negative one is stepped over and stays queued for a later walk, and 0 means the
// message cannot be taken, which costs the rest of its record.
int32_t ServiceD08DispatchControl(ServiceManagerD08* d08, const uint8_t* holder, const uint8_t* msg,
                                  int32_t left) {
  if (left < 8) return 0;
  const uint32_t kind = PeekPeerMessageCode(msg);
  const uint32_t size = ControlSize(kind, msg, left);
  D08Handler handler = ControlHandler(kind);
  // A size byte that differs from the kind's size, or runs past the record,
  // would make the walk stall or read past the message.
  if (handler == nullptr || size == 0 || msg[1] != size || int32_t(size) > left) return 0;
  return handler(d08, holder, msg, left);
}

int32_t ServiceD08OnInputNone(ServiceManagerD08* d08, const uint8_t* holder, const uint8_t* msg,
                              int32_t left) {
  if (msg[1] != 4 || left < 4) return 0;
  SessionPeer* sender = d08_detail::TrustedSender(d08, holder);
  if (sender == nullptr) return d08_detail::Drop(d08, "input sender", 4);
  sender->lastFrame = PeekPeerMessageField(msg);
  PeerMessage2 m;
  LoadPeerMessage(&m, msg);
  // Filed under the id of the peer that was looked up, which ServiceD08DeliverReceived later reads
  // back as the record's sender. The queue's own bytes are no longer needed after this, so the 4
  // returned lets the intake remove them.
  PeerRecordQueuePush(&d08->ReceivedStore, sender->id, &m);
  PeerMessageDestroy(&m);
  return 4;
}

int32_t ServiceD08OnInputData(ServiceManagerD08* d08, const uint8_t* holder, const uint8_t* msg,
                              int32_t left) {
  const uint32_t size = msg[1];
  // The head is 5 bytes with the channel in the last one, so size 5 is a message without data. The
  // size comes from one byte, which limits the data to 255 - 5 = 250 bytes.
  if (size < 5 || int32_t(size) > left) return 0;
  SessionPeer* sender = d08_detail::TrustedSender(d08, holder);
  if (sender == nullptr) return d08_detail::Drop(d08, "input sender", int32_t(size));
  sender->lastFrame = PeekPeerMessageField(msg);
  d08->ReceivedStore.AppendInputData(sender->id, msg, 5, msg + 5, size - 5);
  return int32_t(size);
}

// Each queued record is a 4-byte connection index, the 8-byte packet header and the payload.
// `record` is the offset of the record being walked; records before it have been walked and hold
// only messages their handlers chose to keep.
uint32_t ServiceD08Intake(ServiceManagerD08* d08) {
  ByteQueue& q = d08->incomingQueue;
  uint32_t record = 0;
  while (q.Used() != record) {
    if (uint64_t(record) + 12 > q.Used()) {  // a torn record: nothing else lies behind it
      PeerBufferRemoveRange(&q, record, q.Used() - record);
      break;
    }
    // The head is copied out with the packet header first and the index behind it, the order the
    // handlers get. A copy is needed because removals shift the queue's bytes while the handlers
    // still use it.
    uint8_t holder[12];
    std::memcpy(holder + 8, PeerBufferAt(&q, record), 4);
    std::memcpy(holder, PeerBufferAt(&q, record + 4), 8);
    const uint32_t payload = record + 12;
    int32_t t = int32_t(PeerPacketCount(holder));
    // A header that promises more than the queue holds is cut to what is there: a count of 50 with
    // 30 bytes left is walked as 30.
    if (uint64_t(payload) + uint32_t(t) > q.Used()) t = int32_t(q.Used() - payload);
    int32_t v = 0;
    // v counts the payload bytes kept so far, t the bytes still in the payload. With messages of
    // 8, 12 and 10 bytes and results 8, -12 and 10, t goes 30, 22, then v becomes 12, then t
    // becomes 12, and the walk ends with the middle message kept.
    while (t - v > 0) {
      const uint8_t* msg = PeerBufferAt(&q, payload + uint32_t(v));
      const int32_t left = t - v;
      // The category and the size byte take two bytes, so a single leftover byte cannot be looked
      // at as a message.
      if (left < 2) {
        PeerBufferRemoveRange(&q, payload + uint32_t(v), uint32_t(left));
        t = v;
        d08_detail::Drop(d08, "short message", 0);
        break;
      }
      const uint8_t category = PeekPeerMessageClass(msg);
      int32_t r = 0;
      switch (category) {
        case kMessageInputNone:
          r = ServiceD08OnInputNone(d08, holder, msg, left);
          break;
        case kMessageInputData:
          r = ServiceD08OnInputData(d08, holder, msg, left);
          break;
        case kMessageRelay:
          r = ServiceD08OnRelay(d08, holder, msg, left);
          break;
        case kMessageControl:
          r = ServiceD08DispatchControl(d08, holder, msg, left);
          break;
        default:
          r = 0;
          break;
      }
      // A handler's count may not reach past this record, or the removal or the step would cut
      // into the next one. Such a result is treated as 0.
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
        d08_detail::Drop(d08, "unknown or malformed message", 0);
      }
    }
    // Here t equals v. The queued header gets the reduced count, since the old one would make the
    // next walk take the following record's bytes for payload.
    if (t != 0) {
      uint8_t* h = PeerBufferAt(&q, record + 4);
      PeerPacketSetCount(h, HolderSender(holder), uint32_t(t));
      record = payload + uint32_t(v);
    } else {
      // Nothing was kept, so the 12-byte head goes too. `record` stays as it is because the next
      // record has moved to this offset.
      PeerBufferRemoveRange(&q, record, 12);
    }
  }
  return 1;
}

// ---------------------------------------------------------------------------

uint32_t ServiceD08ReceiveRaw(ServiceManagerD08* d08, const uint8_t* bytes, uint32_t length,
                              PeerConnection* connection) {
  // 255 stands for a connection that belongs to no known peer; raw data from it still reaches the
  // callback.
  uint8_t sender = 255;
  for (uint32_t i = 0; i < d08->peers.count; ++i) {
    if (d08->peers.data[i]->connection == connection && connection != nullptr) {
      sender = d08->peers.data[i]->id;
      break;
    }
  }
  // A framed datagram has its length less 2 in the first two bytes and the marker in the next
  // four, so one of 40 bytes starts with 38. The 0 returned leaves it to the caller to take apart;
  // a raw one returns its full length, which ends the caller's loop.
  const bool framed = length >= 8 && LoadBE16(bytes) == uint16_t(length - 2) &&
                      std::memcmp(bytes + 2, kLockstepRecordMarker, 4) == 0;
  if (framed) return 0;
  // Anything else (the session transport's membership datagrams among it)
  // is raw data, passed whole.
  if (d08->rawDataCallback != nullptr) d08->rawDataCallback(sender, bytes, length);
  return length;
}

uint32_t ServiceD08PollConnections(ServiceManagerD08* d08) {
  ByteQueue& q = d08->incomingQueue;
  if (q.Base() == nullptr || PeerBufferFree(&q, nullptr) == 0) return 0;
  std::vector<uint8_t> buffer(kLockstepReceiveBuffer);
  for (uint32_t c = 0; c < d08->connections.count; ++c) {
    PeerConnection* connection = d08->connections.data[c];
    if (connection->connectionState != kConnectionConnected) continue;
    // Datagrams are only taken while a whole one fits: what does not stay
    // in the connection for a later frame.
    while (PeerBufferFree(&q, nullptr) >= 12 + kLockstepOutgoingBytes) {
      std::memset(buffer.data(), 0, buffer.size());
      const int32_t n = PeerConnectionReceive(connection, buffer.data(), uint32_t(buffer.size()));
      if (n < 1) break;
      // The receive result is not trusted to stay within the buffer, as every later bound is taken
      // from len.
      const uint32_t len = uint32_t(n) > buffer.size() ? uint32_t(buffer.size()) : uint32_t(n);
      uint32_t p = 0;
      // The raw test looks at the start of the datagram on each turn, so for a framed one it adds
      // 0 every time and p moves on only by the packets queued below.
      do {
        p += ServiceD08ReceiveRaw(d08, buffer.data(), len, connection);
        if (p >= len) break;
        if (p + 8 > len) {
          d08_detail::Drop(d08, "short datagram header", 0);
          break;
        }
        const uint8_t* header = buffer.data() + p;
        const uint32_t payload = PeerPacketCount(header);
        // A payload that the queue could not hold even empty, or that runs
        // past the datagram, ends the datagram.
        if (uint64_t(p) + 8 + payload > len || payload > PeerBufferMaxPayload(&q)) {
          d08_detail::Drop(d08, "datagram length", 0);
          break;
        }
        if (!IncomingQueueWriteEntry(&q, ConnectionIndex(d08, connection), header, header + 8, payload))
          break;
        p += payload + 8;
      } while (p < len);
    }
  }
  return 1;
}

// Only messages marked as used are handed on; the others stay in the store for a later call. After
// a Remove the loop keeps r, as the following record is then found at the same place.
uint32_t ServiceD08DeliverReceived(ServiceManagerD08* d08) {
  MessageStore& s = d08->ReceivedStore;
  d08->deliveredStore.Clear();  // drops what the game has read
  uint32_t r = PeerRecordQueueStep(&s, kNoRecord);
  while (r < s.End()) {
    const uint8_t* msg = s.Message(r);
    const uint32_t size = s.MessageSize(r);
    const uint8_t category = size > 0 ? PeekPeerMessageClass(msg) : 0;
    if (category == kMessageUsedNone || category == 9) {
      s.Remove(r);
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
        SessionPeer* named = n >= 20 ? ServiceD08FindPeer(d08, data[18]) : nullptr;
        // With fewer than 20 bytes, index becomes 32 and named null, so the test below fails
        // without reading the missing fields.
        const uint32_t index = n >= 20 ? LoadBE32(data + 8) : 32;
        if (named != nullptr && data[0] == kMessageControl && data[1] == 20 && LoadBE32(data + 4) == 13 &&
            index < 32 && sender == d08_detail::LowestActiveParticipant(d08, data[18])) {
          SessionPeerSetSwitch(named, index, LoadBE32(data + 12) != 0);
        } else {
          d08_detail::Drop(d08, "relayed switch", 0);
        }
      } else if (channel <= 100) {
        // Channels up to 100 have no inner head: the bytes go to the game as they are, under the
        // record's sender.
        d08->deliveredStore.Write(channel, sender, data, n, 1);
      } else if (n >= 16 && data[0] == kMessageControl && LoadBE32(data + 4) == 16 && 16u + data[8] <= n) {
        const uint8_t length = data[8];
        const uint8_t headChannel = data[9];
        const uint8_t producer = data[10];
        const bool fromRelay = sender == d08_detail::LowestActiveParticipant(d08, producer);
        // The producer bound protects the index into lastDeliveredFrame below. A sender may speak
        // for another producer only as the relay, and the inner channel has to repeat the outer
        // one.
        if (producer >= kLockstepMaxIds || (sender != producer && !fromRelay) || headChannel != channel) {
          d08_detail::Drop(d08, "game data head", 0);
        } else if (channel == 254) {
          SessionPeer* lost = length == 4 ? ServiceD08FindPeer(d08, data[16]) : nullptr;
          if (lost != nullptr && lost->id != d08->localId &&
              sender == d08_detail::LowestActiveParticipant(d08, 255)) {
            lost->peerState = kPeerDropped;
            SessionPeerSetFlag(lost, kPeerFlagDeparted, 1);
          } else {
            d08_detail::Drop(d08, "lost-console notice", 0);
          }
        } else {
          d08->deliveredStore.Write(channel, producer, data + 16, length, 1);
          // The local console's own data has come back, so an observer may send its next piece;
          // ServiceD08SendGameData set this flag.
          if (producer == d08->localId) d08->observerSendBusy = 0;
          const uint32_t frame = LoadBE32(data + 12);
          if (frame > d08->lastDeliveredFrame[producer]) d08->lastDeliveredFrame[producer] = frame;
        }
      } else {
        d08_detail::Drop(d08, "game data record", 0);
      }
    }
    s.Remove(r);
  }
  return 1;
}
