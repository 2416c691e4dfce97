// Pooled value list: a doubly linked list whose nodes come from chunks of
// nodes allocated together on the heap chosen at construction. Removed
// nodes go to a free list and are handed out again; the chunks go back to
// the heap only when the list becomes empty or is cleared.
//
// A node chunk is one block (kind 2): a link to the chunk allocated before
// it, then nodesPerChunk nodes, which the free list hands out in ascending
// address order. Node addresses stay valid until their node is removed or
// the list is cleared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

template <typename T>
struct ListNode {
  ListNode* next;      // null at the tail
  ListNode* previous;  // null at the head
  T value;
};

template <typename T>
class ListObject {
 public:
  ListObject() = default;
  ListObject(uint32_t heap, uint32_t perChunk) : nodesPerChunk(perChunk), heapIndex(heap) {}
  virtual ~ListObject();  // ListObjectClear
  ListObject(const ListObject&) = delete;
  ListObject& operator=(const ListObject&) = delete;

  ListNode<T>* head = nullptr;
  ListNode<T>* tail = nullptr;
  void* chunks = nullptr;  // the chunk allocated last
  uint32_t count = 0;
  uint32_t nodesPerChunk = 1;
  ListNode<T>* freeList = nullptr;  // chained through next
  uint32_t heapIndex = 0;
};

namespace list_object_detail {
// A chunk of `bytes` bytes (kind 2) on the heap, linked in front of
// *chunks; null when the heap has no room.
void* AllocChunk(void** chunks, uint32_t heapIndex, uint64_t bytes);
// Frees every chunk along the links; *chunks becomes null.
void FreeChunks(void** chunks);
template <typename T>
constexpr size_t NodesOffset() {
  return (sizeof(void*) + alignof(ListNode<T>) - 1) / alignof(ListNode<T>) * alignof(ListNode<T>);
}
}  // namespace list_object_detail

// Constructs the list empty: nodes are taken in chunks of nodesPerChunk
// (at least one) from heapIndex.
template <typename T>
void ListObjectInit(ListObject<T>* list, uint32_t heapIndex, uint32_t nodesPerChunk) {
  list->head = list->tail = nullptr;
  list->chunks = nullptr;
  list->count = 0;
  list->nodesPerChunk = nodesPerChunk ? nodesPerChunk : 1;
  list->freeList = nullptr;
  list->heapIndex = heapIndex;
}

// Empties the list and frees every node chunk.
template <typename T>
void ListObjectClear(ListObject<T>* list) {
  list->head = list->tail = nullptr;
  list->count = 0;
  list->freeList = nullptr;
  list_object_detail::FreeChunks(&list->chunks);
}

template <typename T>
ListObject<T>::~ListObject() {
  ListObjectClear(this);
}

namespace list_object_detail {
// A node with the given neighbours and value; null when no chunk can be had.
template <typename T>
ListNode<T>* NewNode(ListObject<T>* list, ListNode<T>* next, ListNode<T>* previous, const T& value) {
  if (!list->freeList) {
    const uint32_t n = list->nodesPerChunk ? list->nodesPerChunk : 1;
    void* chunk =
        AllocChunk(&list->chunks, list->heapIndex, NodesOffset<T>() + uint64_t(n) * sizeof(ListNode<T>));
    // No room: nothing is appended.
    if (!chunk) return nullptr;
    auto* nodes = reinterpret_cast<ListNode<T>*>(static_cast<uint8_t*>(chunk) + NodesOffset<T>());
    for (uint32_t i = n; i > 0; --i) {
      nodes[i - 1].next = list->freeList;
      list->freeList = &nodes[i - 1];
    }
  }
  ListNode<T>* node = list->freeList;
  list->freeList = node->next;
  node->next = next;
  node->previous = previous;
  node->value = value;
  ++list->count;
  return node;
}
}  // namespace list_object_detail

// Appends a node holding value after the tail; null when no chunk can be had.
template <typename T>
ListNode<T>* ListObjectAppend(ListObject<T>* list, const std::type_identity_t<T>& value) {
  ListNode<T>* node = list_object_detail::NewNode<T>(list, nullptr, list->tail, value);
  if (!node) return nullptr;
  if (list->tail)
    list->tail->next = node;
  else
    list->head = node;
  list->tail = node;
  return node;
}

// Inserts a node holding value before the head; null when no chunk can be had.
template <typename T>
ListNode<T>* ListObjectPrepend(ListObject<T>* list, const std::type_identity_t<T>& value) {
  ListNode<T>* node = list_object_detail::NewNode<T>(list, list->head, nullptr, value);
  if (!node) return nullptr;
  if (list->head)
    list->head->previous = node;
  else
    list->tail = node;
  list->head = node;
  return node;
}

// The first node holding value after `after` (from the head when null).
template <typename T>
ListNode<T>* ListObjectFindValue(const ListObject<T>* list, const std::type_identity_t<T>& value,
                                 const std::type_identity_t<ListNode<T>>* after) {
  for (ListNode<T>* node = after ? after->next : list->head; node; node = node->next)
    if (node->value == value) return node;
  return nullptr;
}

// Unlinks node and recycles it; removing the last node frees every chunk.
template <typename T>
void ListObjectRemove(ListObject<T>* list, ListNode<T>* node) {
  if (list->head == node)
    list->head = node->next;
  else
    node->previous->next = node->next;
  if (list->tail == node)
    list->tail = node->previous;
  else
    node->next->previous = node->previous;
  node->next = list->freeList;
  list->freeList = node;
  --list->count;
  if (list->count == 0) ListObjectClear(list);
}
