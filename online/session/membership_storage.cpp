/*
 * Implements the membership containers: two doubly linked lists on shared node templates, the
 * address table with its four parallel columns, and the manager's departed-key and pair vectors. A
 * list node is counted when it is created and not when it is linked, so each created node must be
 * appended to the same list; unlinking or clearing brings the count down again. The address table
 * passes its rows on to the network core and clears the core's table reference both when it is set
 * up and when it is torn down.
 */
#include "online/session/membership_storage.h"

#include <new>

#include "online/managers/network_core.h"
#include "online/root/online_alloc.h"
#include "online/session/membership_manager.h"

void MemberInfoAssign(MemberInfo* destination, const MemberInfo* source) {
  // Copying a record onto itself would hand OnlineMemCopy the same bytes as source and
  // destination.
  if (destination == source) return;
  destination->key = source->key;
  PeerAddressCopy(&destination->address, &source->address);
  destination->blobLength = source->blobLength;
  OnlineMemCopy(destination->blob, source->blob, kMessageBlockBytes);
}

namespace {

// One node allocation under the container's tag; the tag is 0 again after it
// whatever the outcome.
void* AllocMembershipNode(uint32_t tag, uint32_t bytes) {
  SetOnlineAllocTag(tag);
  void* place = OnlineAlloc(bytes);
  SetOnlineAllocTag(0);
  return place;
}

// The two lists share their linking; the node types differ only in payload.
template <typename List, typename Node>
void UnlinkNode(List* list, Node* node, void (*destroy)(Node*, uint32_t)) {
  // Both neighbours are read first because destroy frees the node. In a list A, B, C, unlinking A
  // clears B's previous and moves first to B; unlinking a sole node sets both ends to null.
  Node* next = node->next;
  Node* previous = node->previous;
  destroy(node, 1);
  if (previous != nullptr) previous->next = next;
  if (next != nullptr) next->previous = previous;
  // A list end must never keep pointing at the deleted node.
  if (list->first == node) list->first = next;
  if (list->last == node) list->last = previous;
  // The test keeps the unsigned count from wrapping below 0.
  if (list->count != 0) --list->count;
}

// Leaves the count alone, since the create function already raised it. In an empty list the node
// becomes both first and last.
template <typename List, typename Node>
void AppendNode(List* list, Node* node) {
  node->next = nullptr;
  node->previous = list->last;
  if (list->last != nullptr) list->last->next = node;
  list->last = node;
  if (list->first == nullptr) list->first = node;
}

template <typename List, typename Node>
void ClearNodes(List* list, void (*destroy)(Node*, uint32_t)) {
  Node* node = list->first;
  while (node != nullptr) {
    // Read before destroy, which frees the node that holds the pointer. The allocation tag is
    // kept, so the list can be filled again.
    Node* next = node->next;
    destroy(node, 1);
    node = next;
  }
  list->first = nullptr;
  list->last = nullptr;
  list->count = 0;
}

}  // namespace

void MemberInfoNodeDelete(MemberInfoNode* node, uint32_t flags) {
  if (node == nullptr) return;
  // Nodes are built with placement new in OnlineAlloc storage, so they end with an explicit
  // destructor call and OnlineFree, not with delete.
  node->~MemberInfoNode();
  if (flags & 1) OnlineFree(node);
}

MemberInfoNode* MemberInfoNodeCreate(MemberInfoList* list, const MemberInfo* info) {
  void* place = AllocMembershipNode(list->allocationTag, sizeof(MemberInfoNode));
  // Without storage the count stays as it was, so the caller has nothing to undo.
  if (place == nullptr) return nullptr;
  auto* node = new (place) MemberInfoNode;
  MemberInfoAssign(&node->info, info);
  ++list->count;
  return node;
}

void MemberInfoListAppend(MemberInfoList* list, MemberInfoNode* node) { AppendNode(list, node); }

void MemberInfoListUnlink(MemberInfoList* list, MemberInfoNode* node) {
  if (node != nullptr) UnlinkNode(list, node, &MemberInfoNodeDelete);
}

void MemberInfoListPopFront(MemberInfoList* list) {
  if (list->first != nullptr) UnlinkNode(list, list->first, &MemberInfoNodeDelete);
}

void MemberInfoListPopBack(MemberInfoList* list) {
  if (list->last != nullptr) UnlinkNode(list, list->last, &MemberInfoNodeDelete);
}

void MemberInfoListRemoveKey(MemberInfoList* list, int32_t key) {
  MemberInfoNode* node = list->first;
  while (node != nullptr) {
    // Taken before the unlink, which may delete the current node. The walk goes on after a match
    // because the list does not prevent several records with one key.
    MemberInfoNode* next = node->next;
    if (node->info.key == key) MemberInfoListUnlink(list, node);
    node = next;
  }
}

void MemberInfoListClear(MemberInfoList* list) { ClearNodes(list, &MemberInfoNodeDelete); }

// Walks from the first node, so the cost grows with the index. In a list of three, index 3 steps
// past the last node and gives null.
MemberInfoNode* MemberInfoListAt(const MemberInfoList* list, uint32_t index) {
  MemberInfoNode* node = list->first;
  for (uint32_t i = 0; node != nullptr && i < index; ++i) node = node->next;
  return node;
}

void QueuedMessageNodeDelete(QueuedMessageNode* node, uint32_t flags) {
  if (node == nullptr) return;
  node->~QueuedMessageNode();
  if (flags & 1) OnlineFree(node);
}

QueuedMessageNode* QueuedMessageNodeCreate(MessageQueue* queue, const MessageBuffer* buffer) {
  void* place = AllocMembershipNode(queue->allocationTag, sizeof(QueuedMessageNode));
  if (place == nullptr) return nullptr;
  // The node holds its own copy of the message, so the caller may reuse or drop its buffer
  // afterwards.
  auto* node = new (place) QueuedMessageNode(*buffer);
  ++queue->count;
  return node;
}

void MessageBufferCopyFrom(MessageBuffer* buffer, const QueuedMessageNode* queued) {
  // Saved and put back around the assignment, so the send option remains the receiving buffer's
  // own.
  const uint32_t option = buffer->sendOption;
  MessageBufferAssign(buffer, &queued->message);
  buffer->sendOption = option;
}

uint32_t MessageQueuePush(MessageQueue* queue, const MessageBuffer* buffer) {
  QueuedMessageNode* node = QueuedMessageNodeCreate(queue, buffer);
  // A failed push leaves the queue unchanged, and the message is not kept.
  if (node == nullptr) return 0;
  AppendNode(queue, node);
  return 1;
}

void MessageQueueUnlink(MessageQueue* queue, QueuedMessageNode* node) {
  if (node != nullptr) UnlinkNode(queue, node, &QueuedMessageNodeDelete);
}

void MessageQueuePopFront(MessageQueue* queue) {
  if (queue->first != nullptr) UnlinkNode(queue, queue->first, &QueuedMessageNodeDelete);
}

void MessageQueueClear(MessageQueue* queue) { ClearNodes(queue, &QueuedMessageNodeDelete); }

AddressTable::AddressTable() { AddressTableInit(this); }

AddressTable::~AddressTable() { AddressTableDestroy(this); }

// Resets the row count only; the columns start empty through their member initialisers. To empty a
// table already in use, AddressTableClearRows is needed, as it resets the columns too.
void AddressTableInit(AddressTable* table) {
  table->rowCount = 0;
  NetworkCoreClearTableRef(GetNetworkCoreManager());
}

void AddressTableDestroy(AddressTable* table) {
  // Rows and the core's reference go before the column storage is freed, so the core is not left
  // referring to a table without storage.
  AddressTableClearRows(table);
  NetworkCoreClearTableRef(GetNetworkCoreManager());
  PtrVectorFree(&table->transports);
  PtrVectorFree(&table->ports);
  PtrVectorFree(&table->texts);
  PtrVectorRelease(&table->keys);
}

void AddressTableDelete(AddressTable* table, uint32_t flags) {
  if (table == nullptr) return;
  table->~AddressTable();
  if (flags & 1) OnlineFree(table);
}

// A failure part-way leaves the columns uneven, and AddressTableCheck then answers 0 until
// AddressTableClearRows evens them out.
uint32_t AddressTableAddRow(AddressTable* table, uint32_t key, const AddressText* text, uint16_t port,
                            void* transport) {
  if (!PtrVectorPushBack(&table->keys, &key)) return 0;
  if (!PtrVectorPushBack(&table->texts, text)) return 0;
  if (!PtrVectorPushBack(&table->ports, &port)) return 0;
  if (!PtrVectorPushBack(&table->transports, &transport)) return 0;
  // Without a network core the row is still stored and counted, but registered nowhere.
  if (NetworkCoreManager* core = GetNetworkCoreManager())
    NetworkCoreAddAddress(core, key, port, reinterpret_cast<const uint8_t*>(text->text), transport);
  ++table->rowCount;
  uint32_t rows = 0;
  return AddressTableCheck(table, &rows);
}

void AddressTableClearRows(AddressTable* table) {
  table->rowCount = 0;
  table->keys.count = 0;
  table->texts.count = 0;
  table->ports.count = 0;
  table->transports.count = 0;
}

// An empty table answers 1 with *out 0. A mismatch also leaves 0 there, so only the return value
// tells the two apart.
uint32_t AddressTableCheck(const AddressTable* table, uint32_t* out) {
  *out = 0;
  const uint32_t rows = table->rowCount;
  if (table->keys.count != rows || table->texts.count != rows || table->ports.count != rows ||
      table->transports.count != rows)
    return 0;
  *out = rows;
  return 1;
}

// The same key can be appended by more than one path, so all its entries go: {4, 7, 4} without 4
// leaves {7}.
void RemoveDepartedKey(MembershipManager* manager, uint32_t key) {
  WordArray& keys = manager->departedKeys;
  uint32_t i = 0;
  while (i < keys.count) {
    // The entry that moves into a removed one's place is looked at next.
    if (keys.data[i] == key)
      PtrVectorRemoveAt(&keys, i);
    else
      ++i;
  }
}

uint32_t FindPair(const MembershipManager* manager, uint32_t key, KeyValuePair* out) {
  for (uint32_t i = 0; i < manager->pairs.count; ++i) {
    if (manager->pairs.data[i].key == key) {
      *out = manager->pairs.data[i];
      return 1;
    }
  }
  return 0;
}

void ClearPairs(MembershipManager* manager) { PtrVectorFree(&manager->pairs); }

// Does not look for an existing pair with the key. FindPair returns the first match, so an older
// pair hides a newer one until ClearPairs.
uint32_t AddPair(MembershipManager* manager, uint32_t key, uint32_t value) {
  const KeyValuePair pair{key, value};
  return PtrVectorPushBack(&manager->pairs, &pair);
}
