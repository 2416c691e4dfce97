// The computer controller's data object (`CmifDataObject`): two members,
// the second a load whose state word is 2 once its data is in. Starting
// the load makes the CMIF service when there is none, requests its data
// pack and loads the content table file, whose delivery rebuilds the
// service's content set; the load is in once both deliveries came (read or
// not), so every brain made later sees the content at hand. Without a file
// service nothing can come and a started load is in at once; a test may
// hold it back (CmifDataLoadHeld).
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/files/resource_handle.h"

struct CmifDataMember {
  std::atomic<int32_t> state{0};  // 0 idle, 1 loading, 2 loaded
};

// The load of the content table file: its delivery goes to the CMIF
// service's content set (CmifContentArrived).
class CmifContentTableLoad : public ResourceHandle {
 public:
  CmifContentTableLoad() = default;
  ~CmifContentTableLoad() override;
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;
};

class CmifDataObject {
 public:
  explicit CmifDataObject(uint32_t argument) : argument(argument) {}
  // The table's load first (a delivery under way ends before), then the
  // service when this object made it.
  virtual ~CmifDataObject();
  uint32_t argument;
  CmifDataMember first;
  // Moved to 2 by the readiness query once the loads have settled.
  mutable CmifDataMember second;
  CmifContentTableLoad* tableLoad = nullptr;
  uint32_t madeService = 0;
};

// Null while absent.
extern CmifDataObject* gCmifDataObject;
// 1: a started load stays in state 1.
extern std::atomic<uint32_t> CmifDataLoadHeld;

// Constructs the object on the memory (null for null memory).
CmifDataObject* CreateCmifDataObject(void* memory, uint32_t argument);
// State 1 and the loads started (on heap 0), once; state 2 at once without
// a file service.
void StartCmifDataLoad(CmifDataObject* object);
// 1 when the second member's state word is 2, or once the loads of a
// started load have settled (the state then becomes 2); 0 otherwise or
// without an object.
uint32_t IsCmifDataLoaded(const CmifDataObject* object);
// Deletes the object and clears the global (nothing when absent).
void DestroyCmifDataObject();
