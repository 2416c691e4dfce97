// The computer controller's data object (`CmifDataObject`): two members,
// the second a load whose state word is 2 once its data is in. The
// computer control reads its data through its content tables, so this form
// has nothing more to load: a started load is in at once, unless a test
// holds it back (CmifDataLoadHeld).
#pragma once

#include <atomic>
#include <cstdint>

struct CmifDataMember {
  std::atomic<int32_t> state{0};  // 0 idle, 1 loading, 2 loaded
};

class CmifDataObject {
 public:
  explicit CmifDataObject(uint32_t argument) : argument(argument) {}
  virtual ~CmifDataObject() = default;
  uint32_t argument;
  CmifDataMember first;
  CmifDataMember second;
};

// Null while absent.
extern CmifDataObject* gCmifDataObject;
// 1: a started load stays in state 1.
extern std::atomic<uint32_t> CmifDataLoadHeld;

// Constructs the object on the memory (null for null memory).
CmifDataObject* CreateCmifDataObject(void* memory, uint32_t argument);
void StartCmifDataLoad(CmifDataObject* object);
// 1 when the second member's state word is 2; 0 otherwise or without one.
uint32_t IsCmifDataLoaded(const CmifDataObject* object);
// Deletes the object and clears the global (nothing when absent).
void DestroyCmifDataObject();
