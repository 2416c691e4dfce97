// The two facade objects of the boot-created subsystems that the match
// set-up makes for a match: facade object A holds a list of entries, each
// with an operation that is run before the list is freed; facade object B
// holds nothing the match reads. Nothing in the game adds an entry to A,
// so its release runs none.
#pragma once

#include <cstdint>

struct FacadeListEntry {
  void (*operation)(void* context) = nullptr;
  void* context = nullptr;
};

inline constexpr uint32_t kFacadeListEntries = 3;

struct FacadeObjectA {
  FacadeListEntry entries[kFacadeListEntries];
  uint32_t entryCount = 0;
};

struct FacadeObjectB {
  uint32_t reserved[4] = {};
};

// Null while absent (or when their allocation failed).
extern FacadeObjectA* gFacadeObjectA;
extern FacadeObjectB* gFacadeObjectB;

FacadeObjectA* ConstructFacadeObjectA(void* memory);
FacadeObjectB* ConstructFacadeObjectB(void* memory);
// Adds an entry; 0 when the list is full (nothing added), else 1.
int32_t AddFacadeListEntry(FacadeObjectA* list, void (*operation)(void* context), void* context);
// Runs each entry's operation in list order. Nothing for null.
void ForEachListEntry(FacadeObjectA* list);
// The facades' ends: A runs its entries first; each frees its object and
// clears its global. Nothing while the global is null.
void ReleaseFacadeObjectA();
void ReleaseFacadeObjectB();
