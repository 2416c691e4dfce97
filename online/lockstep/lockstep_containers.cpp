/*
 * Keeps lockstep traffic in memory lent by the caller, which the containers neither allocate nor
 * free. Game data is written into one store, drained from there into a message store as input
 * messages, and an outgoing queue gathers messages behind one datagram header. Both stores pack
 * records back to back and close them with an end marker, so room for the marker is always held
 * back. Records are named by byte offset, and a removal shifts those behind it. The free functions
 * further down offer the same containers under a second set of calls and add the draining and the
 * making of room.
 */
#include "online/lockstep/lockstep_containers.h"

#include <cstring>

#include "base/blob.h"
#include "online/online_data.h"
#include "online/peer/peer_message.h"

void LockstepContainer::GiveMemory(uint8_t* address, uint32_t size) {
  base_ = address;
  // A null address gives a capacity of 0 whatever size was passed. Clearing comes last, so that it
  // works on the new memory.
  size_ = address != nullptr ? size : 0;
  Clear();
}

uint32_t ByteQueue::Write(const uint8_t* bytes, uint32_t n) {
  // All or nothing: when the bytes do not fit, nothing is written and the fill level stays.
  if (base_ == nullptr || n > Free()) return 0;
  if (n != 0) std::memcpy(base_ + used_, bytes, n);
  used_ += n;
  return 1;
}

void ByteQueue::Remove(uint32_t offset, uint32_t n) {
  // A count of 0, or one of the full capacity or more, empties the whole queue, whatever the
  // offset.
  if (n == 0 || n >= size_) {
    if (base_ != nullptr) std::memset(base_, 0, size_);
    used_ = 0;
    return;
  }
  if (offset >= used_) return;
  // Added in 64 bits, so a large offset and count cannot wrap round and pass the test.
  if (uint64_t(offset) + n < size_) {
    std::memmove(base_ + offset, base_ + offset + n, size_ - offset - n);
    std::memset(base_ + size_ - n, 0, n);
    // With 50 bytes used, removing 20 at offset 10 leaves 30. With only 25 used the range passes
    // the end of the data, and 10 remain.
    used_ = used_ > offset + n ? used_ - n : offset;
  } else {
    std::memset(base_ + offset, 0, size_ - offset);
    used_ = offset;
  }
}

uint32_t IncomingQueueWriteEntry(ByteQueue* queue, uint32_t connection, const uint8_t* header,
                                 const uint8_t* payload, uint32_t payloadLength) {
  // An entry is 4 bytes of connection, 8 of header and the payload. Testing the whole size first
  // means the three appends cannot leave half an entry behind.
  if (uint64_t(payloadLength) + 12 > PeerBufferFree(queue, nullptr)) return 0;
  uint8_t word[4];
  StoreLE32(word, connection);
  PeerBufferAppend(queue, word, 4);
  PeerBufferAppend(queue, header, 8);
  PeerBufferAppend(queue, payload, payloadLength);
  return 1;
}

void OutgoingQueue::GiveMemory(uint8_t* address, uint32_t size) {
  base_ = address;
  // Less than 8 bytes cannot hold the datagram header; the queue then behaves as if it had no
  // memory.
  size_ = (address != nullptr && size >= 8) ? size : 0;
  if (size_ == 0) base_ = nullptr;
  Clear();
}

void OutgoingQueue::Clear() {
  used_ = 0;
  if (base_ == nullptr) return;
  // An empty datagram is still a header of 8 bytes. The first field counts what follows it, hence
  // 6 with no payload.
  StoreBE16(base_, 6);
  std::memcpy(base_ + 2, kLockstepRecordMarker, 4);
  StoreBE16(base_ + 6, 0);
  used_ = 8;
}

uint32_t OutgoingQueue::AppendMessage(uint8_t sender, const uint8_t* bytes, uint32_t size) {
  if (base_ == nullptr || size > Free()) return 0;
  const uint32_t payload = used_ - 8 + size;
  if (payload > 2047) return 0;  // the header holds 11 bits of length
  // Length and sender share one field: 40 payload bytes from sender 3 give 40 * 32 + 3 = 1283, and
  // the first field becomes 46. There is one sender field for the datagram, so the latest append
  // sets it for all messages in it.
  StoreBE16(base_ + 6, uint16_t((payload << 5) | (sender & 31u)));
  StoreBE16(base_, uint16_t(payload + 6));
  std::memcpy(base_ + used_, bytes, size);
  used_ += size;
  return 1;
}

// ---------------------------------------------------------------------------

void MessageStore::GiveMemory(uint8_t* address, uint32_t size) {
  base_ = address;
  // Rounded down to whole words, with at least one word for the end marker.
  size_ = (address != nullptr && size >= 4) ? size & ~3u : 0;
  if (size_ == 0) base_ = nullptr;
  Clear();
}

void MessageStore::Clear() {
  end_ = 0;
  // A word of 1 marks the end, where a record would begin with a word of 0.
  if (base_ != nullptr) StoreLE32(base_, 1);
}

// The 4 bytes held back are those of the end marker, which every append moves along.
uint32_t MessageStore::Free() const { return base_ != nullptr ? size_ - end_ - 4 : 0; }

uint32_t MessageStore::MessageSize(uint32_t record) const { return LoadLE16(base_ + record + 4); }

uint32_t MessageStore::AppendInput(uint8_t sender, const uint8_t* message, uint32_t size) {
  return AppendInputData(sender, message, size, nullptr, 0);
}

uint32_t MessageStore::AppendInputData(uint8_t sender, const uint8_t* head, uint32_t headSize,
                                       const uint8_t* data, uint32_t n) {
  const uint32_t size = headSize + n;
  // The record's size field has 16 bits. A refusal comes before any write, so the store stays as
  // it was.
  if (base_ == nullptr || size > 0xFFFF || RecordBytes(size) > Free()) return 0;
  uint8_t* r = base_ + end_;
  StoreLE32(r, 0);
  StoreLE16(r + 4, uint16_t(size));
  r[6] = sender;
  r[7] = 0;
  std::memcpy(r + 8, head, headSize);
  if (n != 0) std::memcpy(r + 8 + headSize, data, n);
  // Messages are padded with zeros to a whole word, so the next record starts aligned: 11 bytes
  // take up 12. The size field keeps the 11.
  std::memset(r + 8 + size, 0, RoundUpToWord(size) - size);
  end_ += RecordBytes(size);
  StoreLE32(base_ + end_, 1);
  return 1;
}

// Walks by the stored size of the current record; kNoRecord comes back both after the last one and
// for an offset that is no longer inside the data.
uint32_t MessageStore::Next(uint32_t record) const {
  if (record == kNoRecord || record >= end_) return kNoRecord;
  const uint32_t next = record + RecordBytes(MessageSize(record));
  return next < end_ ? next : kNoRecord;
}

void MessageStore::Remove(uint32_t record) {
  if (record >= end_) return;
  const uint32_t bytes = RecordBytes(MessageSize(record));
  // The 4 extra bytes carry the end marker along. Afterwards the same offset names the record that
  // followed, so a caller that removes while walking must not step on.
  std::memmove(base_ + record, base_ + record + bytes, end_ + 4 - record - bytes);
  end_ -= bytes;
}

uint32_t MessageStore::CopyRecord(const MessageStore* source, uint32_t record) {
  return AppendInputData(source->Sender(record), source->Message(record), source->MessageSize(record),
                         nullptr, 0);
}

uint32_t MessageStore::FindFrame(uint16_t low) const {
  for (uint32_t r = First(); r != kNoRecord; r = Next(r)) {
    // Compares the low 15 bits of both sides, so a stored 0x8005 is found when asking for 5. The
    // first match in store order is returned.
    if (MessageSize(r) >= 4 && (LoadBE16(Message(r) + 2) & 0x7FFF) == (low & 0x7FFF)) return r;
  }
  return kNoRecord;
}

// ---------------------------------------------------------------------------

void GameDataStore::GiveMemory(uint8_t* address, uint32_t size) {
  base_ = address;
  // The end marker of this store is a full 8-byte record head, so that is the least it can work
  // with.
  size_ = (address != nullptr && size >= 8) ? size & ~3u : 0;
  if (size_ == 0) base_ = nullptr;
  Reset();
}

// Drops every record, unlike Clear, which removes only those already handed on or read.
void GameDataStore::Reset() {
  end_ = 0;
  if (base_ == nullptr) return;
  std::memset(base_, 0, 8);
  StoreLE32(base_ + 4, kGameRecordEnd);
}

uint32_t GameDataStore::State(uint32_t record) const { return LoadLE32(base_ + record + 4); }
void GameDataStore::SetState(uint32_t record, uint32_t state) { StoreLE32(base_ + record + 4, state); }

uint32_t GameDataStore::Next(uint32_t record) const {
  if (record == kNoRecord || record >= end_) return kNoRecord;
  const uint32_t next = record + 8 + RoundUpToWord(Length(record));
  return next < end_ ? next : kNoRecord;
}

uint32_t GameDataStore::Find(uint8_t channel, uint8_t sender) const {
  for (uint32_t r = First(); r != kNoRecord; r = Next(r)) {
    if (Channel(r) == channel && Sender(r) == sender) return r;
  }
  // A miss answers the end offset, not kNoRecord; Write relies on this as the place for a new
  // record.
  return end_;
}

void GameDataStore::RemoveRecord(uint32_t record) {
  const uint32_t bytes = 8 + RoundUpToWord(Length(record));
  std::memmove(base_ + record, base_ + record + bytes, end_ + 8 - record - bytes);
  end_ -= bytes;
}

// Keeps one record for each channel and sender, so new data replaces the old. Answers the bytes
// written, or 0 when refused; a length must be from 1 to 255 because the record stores it in one
// byte.
uint32_t GameDataStore::Write(uint8_t channel, uint8_t sender, const uint8_t* bytes, uint32_t n,
                              uint32_t mark) {
  if (base_ == nullptr || bytes == nullptr || n == 0 || n > 255) return 0;
  uint32_t r = Find(channel, sender);
  const uint32_t need = 8 + RoundUpToWord(n);
  // Padded sizes are compared: 7 bytes replace 5 in place, as both take 8, while 9 bytes need 12
  // and force a move.
  if (r != end_ && RoundUpToWord(Length(r)) != RoundUpToWord(n)) {
    // A record of another size cannot be replaced in place: it moves to the
    // end, unless the new one would not fit there.
    const uint32_t old = 8 + RoundUpToWord(Length(r));
    // Tested before the removal, so that a refusal leaves the old record untouched.
    if (uint64_t(end_) - old + need + 8 > size_) return 0;
    RemoveRecord(r);
    r = end_;
  }
  const bool atEnd = r == end_;
  if (atEnd && uint64_t(end_) + need + 8 > size_) return 0;
  uint8_t* p = base_ + r;
  p[0] = channel;
  p[1] = 1;
  p[2] = sender;
  p[3] = uint8_t(n);
  // Only the unread state is picked up by the drain; a record written with a mark of 0 stays in
  // the store and is passed over.
  StoreLE32(p + 4, mark != 0 ? kGameRecordUnread : 2);
  std::memcpy(p + 8, bytes, n);
  std::memset(p + 8 + n, 0, RoundUpToWord(n) - n);
  // A replacement in place leaves the end and its marker where they are.
  if (atEnd) {
    end_ += need;
    std::memset(base_ + end_, 0, 8);
    StoreLE32(base_ + end_ + 4, kGameRecordEnd);
  }
  return n;
}

void GameDataStore::Clear() {
  uint32_t r = First();
  while (r != kNoRecord && r < end_) {
    const uint32_t s = State(r);
    if (s == kGameRecordHandedOn || s == kGameRecordRead) {
      // The offset is not advanced here, because the next record has moved into the gap. Stepping
      // on would skip it.
      RemoveRecord(r);
      if (r >= end_) break;
    } else {
      r = Next(r);
    }
  }
}

namespace {
// The sum over the unread records of sender `id` (match non-zero) or of
// every other sender (match 0) of what `bytes` makes of a record's length.
template <class Bytes>
uint32_t SumUnreadRecords(const GameDataStore* table, uint32_t match, uint8_t id, Bytes bytes) {
  uint32_t total = 0;
  for (uint32_t r = table->First(); r != kNoRecord; r = table->Next(r)) {
    if (table->State(r) != kGameRecordUnread) continue;
    if ((table->Sender(r) == id) != (match != 0)) continue;
    total += bytes(table->Length(r));
  }
  return total;
}
}  // namespace

uint32_t GameDataStore::PendingBytes(uint32_t match, uint8_t id) const {
  // Measures the records as messages, each with a 5-byte head and its record overhead, so the sum
  // compares with the free space of a message store.
  return SumUnreadRecords(this, match, id,
                          [](uint32_t length) { return MessageStore::RecordBytes(5 + length); });
}

void GameDataStore::ToMessages(MessageStore* target, uint16_t frameValue, uint8_t id, uint32_t match) {
  PeerRecordTableDrain(target, this, frameValue, id, match);
}

// ---------------------------------------------------------------------------

uint32_t PointerList::Append(uint32_t value) {
  if (base_ == nullptr || (count + 1) * 4 > size_) return 0;
  StoreLE32(base_ + count * 4, value);
  ++count;
  return 1;
}

uint32_t PointerList::Get(uint32_t i) const { return i < count ? LoadLE32(base_ + i * 4) : kNoRecord; }

uint32_t FrameList::Add(uint16_t id, uint16_t value) {
  if (base_ == nullptr) return 0;
  for (uint32_t i = 0; i < count; ++i) {
    // A pair already listed counts as success and takes no space, even when the list is full.
    if (Id(i) == id && Value(i) == value) return 1;
  }
  // The last slot is never filled: 40 bytes have 10 slots and take 9 pairs.
  if (count + 1 >= size_ / 4) return 0;
  StoreLE16(base_ + count * 4, id);
  StoreLE16(base_ + count * 4 + 2, value);
  ++count;
  return 1;
}

// An index outside the list answers 0, which looks the same as a stored 0, so callers should keep
// to `count`.
uint16_t FrameList::Id(uint32_t i) const { return (base_ && i < count) ? LoadLE16(base_ + i * 4) : 0; }
uint16_t FrameList::Value(uint32_t i) const { return (base_ && i < count) ? LoadLE16(base_ + i * 4 + 2) : 0; }
uint32_t FrameList::Has(uint16_t value) const {
  for (uint32_t i = 0; i < count; ++i) {
    if (Value(i) == value) return 1;
  }
  return 0;
}

// ---------------------------------------------------------------------------

uint32_t PeerBufferInit(ByteQueue* buffer, uint8_t* storage, uint32_t capacity) {
  buffer->GiveMemory(storage, capacity);
  return 1;
}

uint32_t PeerBufferAppend(ByteQueue* buffer, const uint8_t* source, uint32_t n) {
  return buffer->Write(source, n);
}

uint8_t* PeerBufferAt(const ByteQueue* buffer, uint32_t offset) {
  // An offset equal to the capacity is allowed and gives the address just past the buffer, which
  // must not be read.
  if (buffer->Base() == nullptr || offset > buffer->Capacity()) return nullptr;
  return buffer->Base() + offset;
}

uint32_t PeerBufferFree(const ByteQueue* buffer, uint8_t** outPosition) {
  if (outPosition != nullptr)
    *outPosition = buffer->Base() != nullptr ? buffer->Base() + buffer->Used() : nullptr;
  return buffer->Free();
}

void PeerBufferRemoveRange(ByteQueue* buffer, uint32_t offset, uint32_t count) {
  // The rule of Remove holds here too: a count of 0 empties the buffer rather than doing nothing.
  buffer->Remove(offset, count);
}

uint32_t PeerBufferMaxPayload(const LockstepContainer* buffer) {
  // The 12 bytes are what IncomingQueueWriteEntry puts before each payload.
  return buffer->Capacity() > 12 ? buffer->Capacity() - 12 : 0;
}

uint32_t PeerPacketInit(OutgoingQueue* packet, uint8_t* storage, uint32_t capacity) {
  packet->GiveMemory(storage, capacity);
  return 1;
}

void PeerPacketRewind(OutgoingQueue* packet) { packet->Clear(); }

uint32_t PeerPacketPayloadLength(const OutgoingQueue* packet) {
  return packet->Used() >= kPeerPacketHeaderBytes ? packet->Used() - kPeerPacketHeaderBytes : 0;
}

uint32_t PeerPacketAppend(OutgoingQueue* packet, uint32_t flags, const uint8_t* source, uint32_t n) {
  return packet->AppendMessage(uint8_t(flags & 31u), source, n);
}

void PeerPacketWriteEmptyHeader(uint8_t* header) {
  StoreBE16(header, 6);
  std::memcpy(header + 2, kLockstepRecordMarker, 4);
  StoreBE16(header + 6, 0);
}

// Rewrites both length fields of a bare header: a count of 10 with flags 3 gives 323 and 16. There
// is no limit test as in AppendMessage, so the count must fit 11 bits.
void PeerPacketSetCount(uint8_t* header, uint32_t flags, uint32_t count) {
  StoreBE16(header + 6, uint16_t((count << 5) | (flags & 31u)));
  StoreBE16(header, uint16_t(count + 6));
}

uint32_t PeerPacketFlags(const uint8_t* header) { return LoadBE16(header + 6) & 31u; }

uint32_t PeerPacketCount(const uint8_t* header) { return LoadBE16(header + 6) >> 5; }

uint32_t PeerListInit(LockstepContainer* list, uint8_t* storage, uint32_t capacity) {
  list->GiveMemory(storage, capacity);
  return 1;
}

uint32_t PeerListAppendItem(PointerList* list, const uint8_t* itemAddress) {
  // Stores the 32-bit value found at the address, not the address itself.
  return list->Append(LoadLE32(itemAddress));
}

uint32_t PeerListItemAt(const PointerList* list, uint32_t index) { return list->Get(index); }

uint32_t PeerRecordTableSum(const GameDataStore* table, uint32_t match, uint8_t subId) {
  // Sums plain data lengths, without the message head and padding that PendingBytes includes.
  return SumUnreadRecords(table, match, subId, [](uint32_t length) { return length; });
}

// Turns each matching unread record into an input message in the queue. Records are only marked,
// not removed, so the offsets of the walk stay valid; GameDataStore::Clear takes them out later.
uint32_t PeerRecordTableDrain(MessageStore* queue, GameDataStore* table, uint16_t key, uint8_t subId,
                              uint32_t match) {
  uint32_t total = 0;
  for (uint32_t r = table->First(); r != kNoRecord; r = table->Next(r)) {
    if (table->State(r) != kGameRecordUnread) continue;
    if ((table->Sender(r) == subId) != (match != 0)) continue;
    const uint32_t n = table->Length(r);
    if (5 + n > 255) {  // a class-5 message's size byte cannot count it: never sent
      table->SetState(r, kGameRecordHandedOn);
      continue;
    }
    // Stops at the first record without room instead of trying smaller ones. It and those behind
    // it stay unread for a later call, and their order is kept.
    if (MessageStore::RecordBytes(5 + n) > queue->Free()) break;
    InputDataMessage message;
    MakeInputDataMessage(&message);
    // The size byte counts the 5 head bytes and the data: 6 bytes of data give 11.
    message.wire[1] = uint8_t(5 + n);
    StoreBE16(message.wire + 2, key);
    message.wire[4] = table->Channel(r);
    PeerRecordQueuePushSmall(queue, table->Sender(r), &message, table->Data(r), n);
    PeerMessageDestroy(&message);
    table->SetState(r, kGameRecordHandedOn);
    total += n + 8;
  }
  return total;
}

uint32_t PeerRecordQueueStep(const MessageStore* queue, uint32_t record) {
  if (record == kNoRecord) return 0;
  // Does no end test as Next does: after the last record it answers the end offset, which the
  // caller must compare itself.
  return record + MessageStore::RecordBytes(queue->MessageSize(record));
}

namespace {

// A queue record's key, or a value no u16 key has when it holds none.
uint32_t QueueRecordKey(const MessageStore* queue, uint32_t record) {
  if (queue->MessageSize(record) < kPeerRecordKeyOffset + 2) return 0x10000u;
  return LoadBE16(queue->Message(record) + kPeerRecordKeyOffset);
}

}  // namespace

uint32_t PeerRecordQueueFind(const MessageStore* queue, uint16_t key) {
  for (uint32_t r = queue->First(); r != kNoRecord; r = queue->Next(r)) {
    // All 16 bits are compared here, so a key with its top bit set does not match the plain frame
    // number as it would in FindFrame.
    if (QueueRecordKey(queue, r) == key) return r;
  }
  return kNoRecord;
}

uint32_t PeerRecordQueuePush(MessageStore* queue, uint8_t kind, PeerMessage* message) {
  const uint8_t* wire = message->Wire();
  // The length comes from the message's own size byte, which must be set before the push. `kind`
  // lands in the record's sender byte.
  return queue->AppendInput(kind, wire, wire[1]);
}

uint32_t PeerRecordQueuePushSmall(MessageStore* queue, uint8_t kind, PeerMessage* message,
                                  const uint8_t* extra, uint32_t n) {
  return queue->AppendInputData(kind, message->Wire(), 5, extra, n);
}

uint32_t PeerRecordQueuePushData(MessageStore* queue, uint8_t kind, PeerMessage* message,
                                 const uint8_t* extra, uint32_t n) {
  return queue->AppendInputData(kind, message->Wire(), 12, extra, n);
}

uint32_t PeerRecordQueueCopy(MessageStore* queue, const MessageStore* source, uint32_t record) {
  const uint32_t need = MessageStore::RecordBytes(source->MessageSize(record)) + 8;
  // Makes room by dropping the oldest records of `queue`. That shifts its offsets, so `record`
  // must belong to another store.
  if (queue->Capacity() - queue->End() < need) PeerRecordQueueMakeRoom(queue, need);
  return queue->CopyRecord(source, record);
}

void PeerRecordQueueMakeRoom(MessageStore* queue, uint32_t need) {
  if (queue->Capacity() - queue->End() >= need) return;
  uint32_t current = queue->First();
  // A lone record is never dropped, even when the need is not met.
  if (current == kNoRecord || queue->Next(current) == kNoRecord) return;
  uint32_t key = QueueRecordKey(queue, current);
  uint32_t sum = 0;
  for (uint32_t next = queue->Next(current); next != kNoRecord; next = queue->Next(current)) {
    // The need is looked at only where the key changes.
    if (QueueRecordKey(queue, next) != key) {
      // `sum` covers the records before `current`. With 20-byte records of keys 7, 7, 8, 9 and a
      // need of 30, it is 20 at the first key change and 40 at the second, so both records of key
      // 7 go.
      if (sum >= need) break;
      key = QueueRecordKey(queue, next);
    }
    sum += MessageStore::RecordBytes(queue->MessageSize(current));
    current = next;
    if (queue->Next(next) == kNoRecord) break;
  }
  // Whole records from the front: the sum ends on a record boundary.
  uint32_t removed = 0;
  // Always removes the first record, since each removal moves the next one to the front.
  while (removed < sum && queue->First() != kNoRecord) {
    removed += MessageStore::RecordBytes(queue->MessageSize(queue->First()));
    queue->Remove(queue->First());
  }
}
