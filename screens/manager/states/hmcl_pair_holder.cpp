/*
 * Loads a named pack into one of two kinds of set and answers lookups on it. LoadPair builds a set
 * and its loader on the holder's heap and starts the load; callers then poll HmclPairSettled
 * before they rely on the lookups. The getters cast the base data pointer to the kind asked for,
 * so a lookup made on the other kind meets a null set and gives its empty answer.
 */
#include "screens/manager/states/hmcl_pair_holder.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"

HmclPairHolder::HmclPairHolder(int32_t heapIndex) : heapIndex(heapIndex) {}

namespace {

// The loader goes first because its load was started with the set as the target. Both pointers are
// nulled, so a second call finds nothing to delete.
void DeletePair(HmclPairHolder* holder) {
  if (holder->loader != nullptr) DeleteHeapObject(holder->loader, 1);
  holder->loader = nullptr;
  if (holder->data != nullptr) DeleteHeapObject(holder->data, 1);
  holder->data = nullptr;
}

template <typename Set, typename Loader>
void LoadPair(HmclPairHolder* holder, const char* fileName) {
  if (holder == nullptr) return;
  DeletePair(holder);
  // Only the pointer is kept, and HmclPairSettled may log it much later, so the string has to
  // outlive the load.
  holder->fileName = fileName;
  holder->failureNamed = 0;
  // The holder's heap is the thread heap while the pair is built and the load starts; the saved
  // one comes back even when a build failed.
  const uint32_t saved = GetThreadHeap();
  SetThreadHeap(uint32_t(holder->heapIndex));
  Set* set = NewHeapObject<Set>(holder->heapIndex);
  Loader* loader = NewHeapObject<Loader>(holder->heapIndex);
  holder->data = set;
  holder->loader = loader;
  if (set != nullptr && loader != nullptr) StartGraphicsSetLoad(loader, set, fileName);
  SetThreadHeap(saved);
}

int32_t FindIn(const uint32_t* keys, int32_t count, uint32_t value) {
  if (keys == nullptr) return -1;
  for (int32_t i = 0; i < count; ++i) {
    if (keys[i] == value) return i;
  }
  return -1;
}

}  // namespace

HmclPairHolder::~HmclPairHolder() { DeletePair(this); }

void LoadHmclPairA(HmclPairHolder* holder, const char* fileName) {
  LoadPair<TripleGraphicsSet, TripleGraphicsSetLoader>(holder, fileName);
}

void LoadHmclPairB(HmclPairHolder* holder, const char* fileName) {
  LoadPair<GraphicsSet, GraphicsSetLoader>(holder, fileName);
}

uint32_t GetLoaderDataWord(const HmclPairHolder* holder) {
  return holder != nullptr && holder->loader != nullptr ? holder->loader->dataWord : 0;
}

uint32_t HmclPairSettled(HmclPairHolder* holder) {
  // A nonzero data word settles the pair without a look at the ready flag. Ready with a zero word
  // is the failed load, and failureNamed keeps a caller that polls every frame from logging it
  // again.
  if (GetLoaderDataWord(holder) != 0) return 1;
  if (holder == nullptr || holder->loader == nullptr || holder->loader->ready.load() == 0) return 0;
  if (holder->failureNamed == 0) {
    holder->failureNamed = 1;
    EngineLog().warn("game manager: \"{}\" could not be loaded; its entries stay empty",
                     holder->fileName != nullptr ? holder->fileName : "");
  }
  return 1;
}

TripleGraphicsSet* GetHmclPairSetA(const HmclPairHolder* holder) {
  return holder != nullptr ? dynamic_cast<TripleGraphicsSet*>(holder->data) : nullptr;
}

GraphicsSet* GetHmclPairSetB(const HmclPairHolder* holder) {
  return holder != nullptr ? dynamic_cast<GraphicsSet*>(holder->data) : nullptr;
}

int32_t GetHmclPairDataWord(const HmclPairHolder* holder) {
  const TripleGraphicsSet* set = GetHmclPairSetA(holder);
  return set != nullptr ? set->count : 0;
}

int32_t FindHmclPairValue(const HmclPairHolder* holder, uint32_t value) {
  const GraphicsSet* set = GetHmclPairSetB(holder);
  return set != nullptr ? FindIn(set->keys, set->count, value) : -1;
}

int32_t FindHmclPairTableValue(const HmclPairHolder* holder, int32_t table, uint32_t value) {
  const TripleGraphicsSet* set = GetHmclPairSetA(holder);
  if (set == nullptr || table < 0 || table > 2) return -1;
  return FindIn(set->keys[table], set->keyCounts[table], value);
}

HmclPairHolder* ConstructHmclPairHolder(void* memory, int32_t heapIndex) {
  return memory != nullptr ? new (memory) HmclPairHolder(heapIndex) : nullptr;
}
