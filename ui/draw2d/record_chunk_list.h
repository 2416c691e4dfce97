// Chunk lists: the growable tables of a scene's nodes, groups and elements
// while instance expansion appends copies to them. A list is a chain of
// list nodes, each holding one appended chunk of records, ending in an
// empty tail whose cumulative count is the total. Chunks never move, so a
// record's address stays valid while the list grows. List nodes and chunks
// come from the calling thread's current engine heap.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/foundation/heap_new.h"
#include "ui/draw2d/scene2d_records.h"

template <typename Record>
struct RecordChunkList {
  Record* chunk = nullptr;  // null in the tail
  int32_t chunkCount = 0;
  int32_t cumulativeCount = 0;  // records in this chunk and all earlier ones
  RecordChunkList* next = nullptr;
};

// A new head, an empty tail; null when the heap has no room.
template <typename Record>
RecordChunkList<Record>* NewRecordChunkList() {
  void* block = NewObjectBlock(sizeof(RecordChunkList<Record>));
  return block ? new (block) RecordChunkList<Record>() : nullptr;
}

// Appends count records copied from source as one chunk. False when the
// chunk cannot be had (the list is unchanged) or no new tail could be made
// (the chunk is in; the list then ends without an empty tail).
template <typename Record>
bool AppendRecordChunk(RecordChunkList<Record>* head, const Record* source, int32_t count) {
  if (!head || count < 0) return false;
  RecordChunkList<Record>* tail = head;
  while (tail->next) tail = tail->next;
  Record* chunk = HeapNewArray<Record>(uint32_t(count));
  if (!chunk) return false;
  for (int32_t i = 0; i < count; ++i) chunk[i] = source[i];
  tail->chunk = chunk;
  tail->chunkCount = count;
  tail->cumulativeCount += count;
  tail->next = NewRecordChunkList<Record>();
  if (!tail->next) return false;
  tail->next->cumulativeCount = tail->cumulativeCount;
  return true;
}

// Appends as AppendRecordChunk does, starting at a known tail (which then
// moves on to the new tail), so that a long list is not walked each time.
template <typename Record>
bool AppendRecordChunkAtTail(RecordChunkList<Record>** tail, const Record* source, int32_t count) {
  RecordChunkList<Record>* at = *tail;
  if (!at) return false;
  while (at->next) at = at->next;
  const bool appended = AppendRecordChunk(at, source, count);
  if (at->next) *tail = at->next;
  return appended;
}

// Record index of the list starting at node with before records ahead of
// it, or null when the index is not in the list.
template <typename Record>
Record* RecordChunkAt(RecordChunkList<Record>* node, int32_t index, int32_t before = 0) {
  if (index < 0) return nullptr;
  while (node) {
    if (index < node->cumulativeCount && node->chunk) return &node->chunk[index - before];
    before = node->cumulativeCount;
    node = node->next;
  }
  return nullptr;
}

// Record index of the list, looked up from the node before the tail when
// the index lies in the newest chunk (the records an expansion has just
// appended), else from the head.
template <typename Record>
Record* RecordChunkFind(RecordChunkList<Record>* head, RecordChunkList<Record>* newest, int32_t index) {
  if (newest && newest->chunk && index >= newest->cumulativeCount - newest->chunkCount &&
      index < newest->cumulativeCount)
    return &newest->chunk[index - (newest->cumulativeCount - newest->chunkCount)];
  return RecordChunkAt(head, index);
}

// Frees the node's chunk and every later node with its chunk; the node
// stays, empty and without a next.
template <typename Record>
void ReleaseRecordChunk(RecordChunkList<Record>* node) {
  if (!node) return;
  HeapDeleteArray(node->chunk);
  node->chunk = nullptr;
  RecordChunkList<Record>* next = node->next;
  node->next = nullptr;
  while (next) {
    RecordChunkList<Record>* after = next->next;
    HeapDeleteArray(next->chunk);
    HeapDelete(next);
    next = after;
  }
}

// ReleaseRecordChunk, then the node itself when bit 0 of flags is set.
template <typename Record>
RecordChunkList<Record>* DeleteRecordChunk(RecordChunkList<Record>* node, uint32_t flags) {
  ReleaseRecordChunk(node);
  if (node && (flags & 1)) HeapDelete(node);
  return node;
}

// Copies every chunk, head first, to out (room for the list's total).
template <typename Record>
void CopyRecordChunks(const RecordChunkList<Record>* head, Record* out) {
  for (const RecordChunkList<Record>* node = head; node && node->chunk; node = node->next)
    for (int32_t i = 0; i < node->chunkCount; ++i) *out++ = node->chunk[i];
}

using NodeChunkList = RecordChunkList<Scene2DNode>;
using GroupChunkList = RecordChunkList<Scene2DGroup>;
using ElementChunkList = RecordChunkList<Scene2DElement>;
