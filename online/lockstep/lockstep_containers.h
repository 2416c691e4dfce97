// The member containers of the lockstep manager: fixed regions of the
// caller's memory block, no memory of their own. Every one is given its part
// by the manager's partition and answers used bytes, capacity and clear.
// Every read and write is checked against the region: a record that does
// not fit is refused, never written in part.
//
// Record heads inside the stores are the manager's own (host order through
// base/blob.h); the message bytes inside them are wire bytes (big-endian).
#pragma once

#include <cstdint>

inline constexpr uint32_t kNoRecord = 0xFFFFFFFFu;

inline uint32_t RoundUpToWord(uint32_t n) { return (n + 3u) & ~3u; }

class LockstepContainer {
 public:
  LockstepContainer() = default;
  LockstepContainer(const LockstepContainer&) = delete;
  LockstepContainer& operator=(const LockstepContainer&) = delete;
  virtual ~LockstepContainer() = default;
  virtual void GiveMemory(uint8_t* address, uint32_t size);
  virtual uint32_t Used() const = 0;
  virtual uint32_t Capacity() const { return size_; }
  // Clear (queues, lists) or the housekeeping after records were handed on
  // (stores).
  virtual void Clear() = 0;

  uint8_t* Base() const { return base_; }

 protected:
  uint8_t* base_ = nullptr;
  uint32_t size_ = 0;
};

// Plain byte queue (the incoming datagram queue).
class ByteQueue : public LockstepContainer {
 public:
  uint32_t Used() const override { return used_; }
  void Clear() override { used_ = 0; }
  uint32_t Free() const { return size_ - used_; }
  // Appends n bytes; 0 (nothing written) when they do not fit.
  uint32_t Write(const uint8_t* bytes, uint32_t n);
  // Null when the offset is outside the used bytes.
  uint8_t* Address(uint32_t offset) const { return offset < used_ ? base_ + offset : nullptr; }
  // Removes n bytes at the offset and closes the gap (clamped to the used
  // bytes).
  void Remove(uint32_t offset, uint32_t n);

 protected:
  uint32_t used_ = 0;
};

// One incoming datagram record: {u32 connection index, 8-byte header,
// payload}; written whole or not at all.
uint32_t IncomingQueueWriteEntry(ByteQueue* queue, uint32_t connection, const uint8_t* header,
                                 const uint8_t* payload, uint32_t payloadLength);

// The outgoing datagram: one framed record whose header is kept current.
class OutgoingQueue : public ByteQueue {
 public:
  void GiveMemory(uint8_t* address, uint32_t size) override;
  void Clear() override;
  // Appends the message and rewrites the header (payload length, sender);
  // 0 when it does not fit.
  uint32_t AppendMessage(uint8_t sender, const uint8_t* bytes, uint32_t size);
};

// Received-message store and settled-input store: records {u32 marker 0,
// u16 message size, u8 sender, u8 unused, message, padding to 4}, ended by
// a u32 marker 1. Records are addressed by their offset.
class MessageStore : public LockstepContainer {
 public:
  void GiveMemory(uint8_t* address, uint32_t size) override;
  uint32_t Used() const override { return base_ != nullptr ? end_ + 4 : 0; }
  void Clear() override;
  // Bytes a new record of `messageSize` bytes takes.
  static uint32_t RecordBytes(uint32_t messageSize) { return 8 + RoundUpToWord(messageSize); }
  uint32_t Free() const;
  uint32_t AppendInput(uint8_t sender, const uint8_t* message, uint32_t size);
  uint32_t AppendInputData(uint8_t sender, const uint8_t* head, uint32_t headSize, const uint8_t* data,
                           uint32_t n);
  uint32_t First() const { return (base_ != nullptr && end_ > 0) ? 0 : kNoRecord; }
  uint32_t Next(uint32_t record) const;
  uint32_t End() const { return end_; }
  uint8_t* Message(uint32_t record) const { return base_ + record + 8; }
  uint32_t MessageSize(uint32_t record) const;
  uint8_t Sender(uint32_t record) const { return base_[record + 6]; }
  void Remove(uint32_t record);
  uint32_t CopyRecord(const MessageStore* source, uint32_t record);
  // First record whose message frame (bit 15 aside) equals `low`.
  uint32_t FindFrame(uint16_t low) const;

 private:
  uint32_t end_ = 0;
};

// Game-data stores (the outgoing game data and the delivered data): records
// {u8 channel, u8 incomplete flag, u8 sender, u8 length, u32 state} and the
// data padded to 4; the end record has state 4.
inline constexpr uint32_t kGameRecordHandedOn = 0;
inline constexpr uint32_t kGameRecordUnread = 1;
inline constexpr uint32_t kGameRecordRead = 3;
inline constexpr uint32_t kGameRecordEnd = 4;

class GameDataStore : public LockstepContainer {
 public:
  void GiveMemory(uint8_t* address, uint32_t size) override;
  uint32_t Used() const override { return base_ != nullptr ? end_ + 8 : 0; }
  // Housekeeping: drops handed-on and read records.
  void Clear() override;
  void Reset();
  // The record of that channel and sender, or the end offset.
  uint32_t Find(uint8_t channel, uint8_t sender) const;
  // Writes (replacing the record of that channel and sender) {channel, 1,
  // sender, n, state}; n, or 0 when bytes is null, n is 0 or it does not fit.
  uint32_t Write(uint8_t channel, uint8_t sender, const uint8_t* bytes, uint32_t n, uint32_t mark);
  uint32_t First() const { return end_ > 0 ? 0 : kNoRecord; }
  uint32_t Next(uint32_t record) const;
  uint32_t End() const { return end_; }
  uint8_t Channel(uint32_t record) const { return base_[record]; }
  uint8_t& Flag(uint32_t record) const { return base_[record + 1]; }
  uint8_t Sender(uint32_t record) const { return base_[record + 2]; }
  uint8_t Length(uint32_t record) const { return base_[record + 3]; }
  uint32_t State(uint32_t record) const;
  void SetState(uint32_t record, uint32_t state);
  const uint8_t* Data(uint32_t record) const { return base_ + record + 8; }
  // The room the unread records of sender `id` (match 1) or of every other
  // sender (match 0) take as category-5 messages in a message store.
  uint32_t PendingBytes(uint32_t match, uint8_t id) const;
  // Appends those records to the target as category-5 messages {channel,
  // frame value, data} under each record's sender, marking them handed on;
  // stops at the first that does not fit.
  void ToMessages(MessageStore* target, uint16_t frameValue, uint8_t id, uint32_t match);

 private:
  void RemoveRecord(uint32_t record);
  uint32_t end_ = 0;
};

// List of record offsets (the current frame's inputs).
class PointerList : public LockstepContainer {
 public:
  uint32_t Used() const override { return count * 4; }
  void Clear() override { count = 0; }
  uint32_t Append(uint32_t value);
  uint32_t Get(uint32_t i) const;
  uint32_t count = 0;
};

// Pair list {u16 id, u16 value}.
class FrameList : public LockstepContainer {
 public:
  uint32_t Used() const override { return count * 4; }
  void Clear() override { count = 0; }
  // 1 when the pair is present or was appended; 0 without room (count + 1
  // would reach the capacity) or memory.
  uint32_t Add(uint16_t id, uint16_t value);
  uint16_t Id(uint32_t i) const;
  uint16_t Value(uint32_t i) const;
  uint32_t Has(uint16_t value) const;
  uint32_t count = 0;
};

// The peer-buffer operations over these containers: the plain buffer is a
// ByteQueue, the packet buffer the OutgoingQueue (8-byte header {u16 payload
// count + 6, the record marker, u16 count << 5 | five flag bits}, all
// big-endian), the item list a PointerList and the pair list a FrameList.
// Every append is checked against the capacity: what does not fit is refused
// and nothing is written.
inline constexpr uint32_t kPeerPacketHeaderBytes = 8;
inline constexpr uint32_t kPeerPacketMaxCount = 2047;  // 11 bits of count

uint32_t PeerBufferInit(ByteQueue* buffer, uint8_t* storage, uint32_t capacity);
// 1 after copying the n bytes behind the used ones; 0 (nothing written) when
// they do not fit.
uint32_t PeerBufferAppend(ByteQueue* buffer, const uint8_t* source, uint32_t n);
// storage + offset; null beyond the capacity.
uint8_t* PeerBufferAt(const ByteQueue* buffer, uint32_t offset);
// The free bytes; *outPosition (when given) = where the next byte goes.
uint32_t PeerBufferFree(const ByteQueue* buffer, uint8_t** outPosition);
// Removes count bytes at the offset and closes the gap, zeroing the vacated
// end; count 0 or at least the capacity empties the whole buffer.
void PeerBufferRemoveRange(ByteQueue* buffer, uint32_t offset, uint32_t count);
// capacity - 12 (0 for a smaller buffer).
uint32_t PeerBufferMaxPayload(const LockstepContainer* buffer);
inline void PeerBufferNoOp(LockstepContainer*) {}

uint32_t PeerPacketInit(OutgoingQueue* packet, uint8_t* storage, uint32_t capacity);
void PeerPacketRewind(OutgoingQueue* packet);
uint32_t PeerPacketPayloadLength(const OutgoingQueue* packet);
// Adds n payload bytes under the flags; 0 (nothing changed) when they do not
// fit the storage or the 11-bit count.
uint32_t PeerPacketAppend(OutgoingQueue* packet, uint32_t flags, const uint8_t* source, uint32_t n);
void PeerPacketWriteEmptyHeader(uint8_t* header);
void PeerPacketSetCount(uint8_t* header, uint32_t flags, uint32_t count);
uint32_t PeerPacketFlags(const uint8_t* header);
uint32_t PeerPacketCount(const uint8_t* header);

uint32_t PeerListInit(LockstepContainer* list, uint8_t* storage, uint32_t capacity);
// 1 after appending the 4 bytes at itemAddress; 0 without room.
uint32_t PeerListAppendItem(PointerList* list, const uint8_t* itemAddress);
// The item at index, or kNoRecord past the count.
uint32_t PeerListItemAt(const PointerList* list, uint32_t index);
// 1 when the pair is present or was added; 0 without room (a list holds at
// most capacity / 4 - 1 pairs) or storage.
inline uint32_t PeerPairListAdd(FrameList* list, uint16_t first, uint16_t second) {
  return list->Add(first, second);
}
inline uint16_t PeerPairFirst(const FrameList* list, uint32_t index) { return list->Id(index); }
inline uint16_t PeerPairSecond(const FrameList* list, uint32_t index) { return list->Value(index); }

// The record table is the GameDataStore {kind = channel, in use, sub-id =
// sender, length, type: 1 complete, 2 partial, 0 consumed, 4 end}; the record
// queue the MessageStore {status, length, kind = sender}. Records are named
// by their offset; kNoRecord stands for none.
class PeerMessage;
inline constexpr uint32_t kPeerRecordKeyOffset = 6;  // the u16 key inside a queue record's payload

inline uint32_t PeerRecordTableFind(const GameDataStore* table, uint8_t kind, uint8_t subId) {
  return table->Find(kind, subId);
}
// length, or 0 when data is null, length is 0 or the record does not fit.
inline uint32_t PeerRecordTablePut(GameDataStore* table, uint8_t kind, uint8_t subId, const uint8_t* data,
                                   uint32_t length, uint32_t complete) {
  return table->Write(kind, subId, data, length, complete);
}
// The payload bytes of the complete records of sub-id subId (match non-zero)
// or of every other sub-id (match 0).
uint32_t PeerRecordTableSum(const GameDataStore* table, uint32_t match, uint8_t subId);
// Moves those records into the queue as class-5 messages {5, 5 + n, key,
// kind, payload} under their sub-id, marking them consumed; stops at the
// first that does not fit. The total of length + 8 over the records moved.
uint32_t PeerRecordTableDrain(MessageStore* queue, GameDataStore* table, uint16_t key, uint8_t subId,
                              uint32_t match);

// The first record (record = kNoRecord) or the one after it (no end check).
uint32_t PeerRecordQueueStep(const MessageStore* queue, uint32_t record);
inline uint32_t PeerRecordQueueNext(const MessageStore* queue, uint32_t record) {
  return queue->Next(record);
}
inline uint8_t* PeerRecordPayload(const MessageStore* queue, uint32_t record) {
  return queue->Message(record);
}
// The first record whose key equals key (records too short to hold one are
// passed over), or kNoRecord.
uint32_t PeerRecordQueueFind(const MessageStore* queue, uint16_t key);
// Each push writes one whole record and the end marker after it, or nothing
// (0) when it does not fit. Push: the message's wire image (its size byte's
// count). PushSmall: its first 5 bytes and n extra bytes. PushData: its
// 12-byte image and n extra bytes, the record's length covering both.
uint32_t PeerRecordQueuePush(MessageStore* queue, uint8_t kind, PeerMessage* message);
uint32_t PeerRecordQueuePushSmall(MessageStore* queue, uint8_t kind, PeerMessage* message,
                                  const uint8_t* extra, uint32_t n);
uint32_t PeerRecordQueuePushData(MessageStore* queue, uint8_t kind, PeerMessage* message,
                                 const uint8_t* extra, uint32_t n);
// Copies a record of another queue behind the last one, first making room
// for it; 0 when it still does not fit.
uint32_t PeerRecordQueueCopy(MessageStore* queue, const MessageStore* source, uint32_t record);
// Frees at least `need` bytes by dropping the oldest records, a key's run at
// a time (the last record always stays).
void PeerRecordQueueMakeRoom(MessageStore* queue, uint32_t need);
