// OnlineList<T>: the doubly linked owning list the whole online library uses
// for its variable sets of small records (the event dispatcher's listener
// lists, the notification manager's data listeners, the session peer
// manager's buffer and transfer lists, ...). Each node is a small
// polymorphic object made on the library's allocation hooks under the list's
// tag, holding a copy of its payload, and destroyed through its virtual
// deleting destructor. Callers walk head and next directly.
//
// OnlineListObject is the library's one list in static storage (the port
// endpoint registry): its nodes are deleted when the process ends.
#pragma once

#include <cstdint>
#include <utility>

#include "online/root/online_object.h"

template <typename T>
class OnlineListNode {
 public:
  explicit OnlineListNode(const T& v) : value(v) {}
  virtual ~OnlineListNode() = default;
  OnlineListNode(const OnlineListNode&) = delete;
  OnlineListNode& operator=(const OnlineListNode&) = delete;

  T value;
  OnlineListNode* next = nullptr;
  OnlineListNode* prev = nullptr;
};

template <typename T>
struct OnlineList {
  using Node = OnlineListNode<T>;
  uint32_t allocTag = 2;
  Node* head = nullptr;
  Node* tail = nullptr;
  uint32_t count = 0;
};

// A new unlinked node holding a copy of the value, counted in the list (the
// count rises when the node is made); null when it cannot be allocated.
template <typename T>
OnlineListNode<T>* ListNewNode(OnlineList<T>* list, const T& value) {
  auto* node = OnlineNew<OnlineListNode<T>>(list->allocTag, value);
  if (node != nullptr) ++list->count;
  return node;
}

// Links a new node (from ListNewNode) in as the list's last.
template <typename T>
void ListLinkAtTail(OnlineList<T>* list, OnlineListNode<T>* node) {
  if (list->tail != nullptr) {
    node->prev = list->tail;
    list->tail->next = node;
  }
  list->tail = node;
  if (list->head == nullptr) list->head = node;
}

// Appends a copy of the value; 1, or 0 when no node could be made.
template <typename T>
uint32_t ListPushBack(OnlineList<T>* list, const T& value) {
  OnlineListNode<T>* node = ListNewNode(list, value);
  if (node == nullptr) return 0;
  ListLinkAtTail(list, node);
  return 1;
}

// Deletes a node and links its neighbours to each other; head and tail are
// the caller's (the pops handle the end nodes). A null node is ignored.
template <typename T>
void ListUnlinkAndDelete(OnlineList<T>* list, OnlineListNode<T>* node) {
  if (node == nullptr) return;
  OnlineListNode<T>* next = node->next;
  OnlineListNode<T>* prev = node->prev;
  OnlineDelete(node, 1);
  if (prev != nullptr) prev->next = next;
  if (next != nullptr) next->prev = prev;
  --list->count;
}

template <typename T>
void ListPopFront(OnlineList<T>* list) {
  OnlineListNode<T>* head = list->head;
  if (head == nullptr) return;
  OnlineListNode<T>* next = head->next;
  ListUnlinkAndDelete(list, head);
  if (list->tail == head && next == nullptr) list->tail = nullptr;
  list->head = next;
}

template <typename T>
void ListPopBack(OnlineList<T>* list) {
  OnlineListNode<T>* tail = list->tail;
  if (tail == nullptr) return;
  OnlineListNode<T>* prev = tail->prev;
  ListUnlinkAndDelete(list, tail);
  if (list->head == tail && prev == nullptr) list->head = nullptr;
  list->tail = prev;
}

// Deletes every node; head, tail and count 0; the tag is kept.
template <typename T>
void ListClear(OnlineList<T>* list) {
  OnlineListNode<T>* node = list->head;
  while (node != nullptr) {
    OnlineListNode<T>* next = node->next;
    OnlineDelete(node, 1);
    node = next;
  }
  list->head = nullptr;
  list->tail = nullptr;
  list->count = 0;
}

// Deletes one node wherever it is: pop front for the head, pop back for the
// tail, unlink-and-delete in between.
template <typename T>
void ListRemoveNode(OnlineList<T>* list, OnlineListNode<T>* node) {
  if (node == nullptr) return;
  if (node == list->head)
    ListPopFront(list);
  else if (node == list->tail)
    ListPopBack(list);
  else
    ListUnlinkAndDelete(list, node);
}

// The owners' two patterns. add-unique: 0 when a node already holds the
// value, else ListPushBack's result.
template <typename T>
uint32_t ListAddUnique(OnlineList<T>* list, const T& value) {
  for (OnlineListNode<T>* node = list->head; node != nullptr; node = node->next) {
    if (node->value == value) return 0;
  }
  return ListPushBack(list, value);
}

// remove-first-match: 1 when a node was removed, 0 when none matched.
template <typename T>
uint32_t ListRemoveFirstMatch(OnlineList<T>* list, const T& value) {
  for (OnlineListNode<T>* node = list->head; node != nullptr; node = node->next) {
    if (node->value == value) {
      ListRemoveNode(list, node);
      return 1;
    }
  }
  return 0;
}

// The list in static storage (= the port endpoint registry): pointers in
// creation order; cleared at process exit (the pointed-to objects are not
// freed there).
using OnlineListObject = OnlineList<void*>;
OnlineListObject* GetOnlineListObject();
// ListClear on a list (a null list is ignored).
void OnlineListClear(OnlineListObject* list);
// The exit-time function: clears the static list.
void OnlineListExit();
