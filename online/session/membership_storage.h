// The session membership manager's containers: growable arrays of 16-bit
// values and 16-byte address texts (on the library's one growth rule), the
// doubly linked list of the member-information records the members exchange
// while somebody joins, and the doubly linked queue of received messages a
// link keeps. Every allocation runs under the container's own tag; nodes are
// freed through their deleting destructor, storage through OnlineFreeAlt.
#pragma once

#include <cstdint>

#include "online/message_buffer.h"
#include "online/online_array.h"
#include "online/peer_address.h"

// The membership containers' allocation tag.
inline constexpr uint32_t kMembershipAllocTag = 3;

// A member's online address as dotted text, zero-terminated.
struct AddressText {
  char text[16];
};

using PortVector = OnlineArrayHead<uint16_t>;
using AddressTextVector = OnlineArrayHead<AddressText>;

// The member-information record; the same fields travel in the join
// exchange's messages.
struct MemberInfo {
  int32_t key = -1;
  PeerAddress address;
  uint32_t blobLength = 0;  // at most kMessageBlockBytes
  uint8_t blob[kMessageBlockBytes] = {};
};
// Key, address, blob length and every blob byte.
void MemberInfoAssign(MemberInfo* destination, const MemberInfo* source);

class MemberInfoNode {
 public:
  MemberInfoNode() = default;
  MemberInfoNode(const MemberInfoNode&) = delete;
  MemberInfoNode& operator=(const MemberInfoNode&) = delete;
  virtual ~MemberInfoNode() = default;

  MemberInfo info;
  MemberInfoNode* next = nullptr;
  MemberInfoNode* previous = nullptr;
};
// Destroys the node; with bit 0 of the flags, frees it.
void MemberInfoNodeDelete(MemberInfoNode* node, uint32_t flags);

struct MemberInfoList {
  uint32_t allocationTag = kMembershipAllocTag;
  MemberInfoNode* first = nullptr;
  MemberInfoNode* last = nullptr;
  uint32_t count = 0;
};

// A node holding a copy of `info`, not linked yet; the count already includes
// it. Null when no storage is available.
MemberInfoNode* MemberInfoNodeCreate(MemberInfoList* list, const MemberInfo* info);
// Links a created node after the last one.
void MemberInfoListAppend(MemberInfoList* list, MemberInfoNode* node);
// Deletes the node and joins its neighbours; the list's ends move past it
// when it was one of them.
void MemberInfoListUnlink(MemberInfoList* list, MemberInfoNode* node);
void MemberInfoListPopFront(MemberInfoList* list);
void MemberInfoListPopBack(MemberInfoList* list);
// Deletes every node; first, last and count 0.
void MemberInfoListClear(MemberInfoList* list);
// Deletes every node of the member key.
void MemberInfoListRemoveKey(MemberInfoList* list, int32_t key);
// Node `index` counted from the first, or null.
MemberInfoNode* MemberInfoListAt(const MemberInfoList* list, uint32_t index);

class QueuedMessageNode {
 public:
  explicit QueuedMessageNode(const MessageBuffer& buffer) : message(buffer) {}
  QueuedMessageNode(const QueuedMessageNode&) = delete;
  QueuedMessageNode& operator=(const QueuedMessageNode&) = delete;
  virtual ~QueuedMessageNode() = default;

  MessageBuffer message;
  QueuedMessageNode* next = nullptr;
  QueuedMessageNode* previous = nullptr;
};
void QueuedMessageNodeDelete(QueuedMessageNode* node, uint32_t flags);
// The queued message's two blocks with their lengths and its tag byte into
// the buffer; the buffer's last word (its send option) stays.
void MessageBufferCopyFrom(MessageBuffer* buffer, const QueuedMessageNode* queued);

// A link's queue of received messages.
struct MessageQueue {
  uint32_t allocationTag = kMembershipAllocTag;
  QueuedMessageNode* first = nullptr;
  QueuedMessageNode* last = nullptr;
  uint32_t count = 0;
};

QueuedMessageNode* QueuedMessageNodeCreate(MessageQueue* queue, const MessageBuffer* buffer);
// 1 after appending a copy of the buffer, 0 when no storage is available.
uint32_t MessageQueuePush(MessageQueue* queue, const MessageBuffer* buffer);
void MessageQueueUnlink(MessageQueue* queue, QueuedMessageNode* node);
void MessageQueuePopFront(MessageQueue* queue);
void MessageQueueClear(MessageQueue* queue);

// A {key, value} pair registered for the address table.
struct KeyValuePair {
  uint32_t key = 0;
  uint32_t value = 0;
};
using PairVector = OnlineArrayHead<KeyValuePair>;

// The per-member transport registration with the network core: row r is
// element r of every column.
struct AddressTable {
  AddressTable();  // AddressTableInit
  AddressTable(const AddressTable&) = delete;
  AddressTable& operator=(const AddressTable&) = delete;
  virtual ~AddressTable();  // AddressTableDestroy

  uint32_t rowCount = 0;  // transports: the members' link transports
  WordArray keys{kMembershipAllocTag, nullptr, 0, 0, 16};
  AddressTextVector texts{kMembershipAllocTag, nullptr, 0, 0, 16};
  PortVector ports{kMembershipAllocTag, nullptr, 0, 0, 16};
  OnlineArrayHead<void*> transports{kMembershipAllocTag, nullptr, 0, 0, 16};
};
// Row count and the four column counts 0, storage kept.
void AddressTableClearRows(AddressTable* table);
// AddressTableInit / AddressTableDestroy as operations: both also clear the
// network core's reference to a table.
void AddressTableInit(AddressTable* table);
void AddressTableDestroy(AddressTable* table);
void AddressTableDelete(AddressTable* table, uint32_t flags);
// Appends the row to the four columns (the first append that fails answers
// 0, the earlier columns keeping theirs), registers it with the network
// core, counts it; 1 when the columns then agree with the row count.
uint32_t AddressTableAddRow(AddressTable* table, uint32_t key, const AddressText* text, uint16_t port,
                            void* transport);
// *out = 0; when every column holds exactly the row count, *out = the row
// count and 1.
uint32_t AddressTableCheck(const AddressTable* table, uint32_t* out);

class MembershipManager;
// Removes every entry equal to the key from the manager's departed keys.
void RemoveDepartedKey(MembershipManager* manager, uint32_t key);
// The first pair whose key matches, copied to *out; 0 (out untouched) when
// none does.
uint32_t FindPair(const MembershipManager* manager, uint32_t key, KeyValuePair* out);
void ClearPairs(MembershipManager* manager);
// 1 after appending {key, value} to the manager's pairs; 0 when they cannot
// grow.
uint32_t AddPair(MembershipManager* manager, uint32_t key, uint32_t value);
