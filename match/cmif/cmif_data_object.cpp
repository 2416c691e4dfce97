/*
 * Starts the two reads that the computer controller's content depends on and reports when both
 * have settled. StartCmifDataLoad sends the requests, and IsCmifDataLoaded is then polled and
 * joins the two results, since the table's delivery does not touch the object's state word itself.
 * The second member's state carries the progress from idle through loading to loaded.
 */
#include "match/cmif/cmif_data_object.h"

#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/files/file_request_service.h"
#include "match/cmif/cmif_content.h"
#include "match/cmif/cmif_data.h"
#include "match/cmif/cmif_service.h"

CmifDataObject* gCmifDataObject = nullptr;
std::atomic<uint32_t> CmifDataLoadHeld{0};

namespace {

// The data pack's request has come back (read or not).
bool DataPackSettled() {
  // No service or no store counts as settled, because no answer could then arrive and the poll
  // would wait for ever.
  CmifService* service = GetCmifService();
  if (service == nullptr || service->dataStore == nullptr) return true;
  return service->dataStore->state.load() != kCmifDataRequested;
}

}  // namespace

CmifContentTableLoad::~CmifContentTableLoad() { ResourceHandleDestroy(this); }

uint32_t CmifContentTableLoad::OnData(uint8_t* buffer, uint32_t size) {
  // Runs for a failed read too, and before the buffer is released below.
  CmifContentArrived(buffer, size);
  if (buffer == nullptr || size == 0) {
    EngineLog().warn(LOGLINE_CMIF_CONTENT "{}" LOGLINE_FILE_NOT_READ
                                          "; the computer control has no behaviour",
                     kCmifContentTableFileName);
  } else {
    EngineLog().info(LOGLINE_CMIF_CONTENT_READ({}, {}), kCmifContentTableFileName, CmifContentWidth());
  }
  if (ownsLoadedBuffer != 0 && buffer != nullptr) HeapFree(buffer, kAllocPlain);
  return 0;
}

CmifDataObject::~CmifDataObject() {
  DeleteHeapObjectAndClear(tableLoad);
  // A service that existed before the start is left alone; only one made by this object goes.
  if (madeService != 0) DeleteCmifService(GetCmifService(), 1);
  madeService = 0;
}

CmifDataObject* CreateCmifDataObject(void* memory, uint32_t argument) {
  return memory != nullptr ? new (memory) CmifDataObject(argument) : nullptr;
}

void StartCmifDataLoad(CmifDataObject* object) {
  if (object == nullptr) return;
  if (CmifDataLoadHeld.load() != 0) {
    // With the hold on, the state says loading although nothing was requested here, and the poll
    // answers 0.
    object->second.state.store(1);
    return;
  }
  // Nothing can be read without the file service: the control runs without
  // data, as it does when the files are missing.
  if (gFileRequestTable == nullptr || object->tableLoad != nullptr) {
    // A repeated call finds the table load already there, so it ends here without a second request
    // and a state of 2 stays 2.
    if (object->tableLoad == nullptr) object->second.state.store(2);
    return;
  }
  object->second.state.store(1);
  ScopedThreadHeap onHeapZero{0};
  CmifService* service = GetCmifService();
  if (service == nullptr) {
    service = CreateCmifService(0);
    object->madeService = service != nullptr ? 1 : 0;
  }
  RequestCmifDataFromService(service);
  object->tableLoad = NewHeapObject<CmifContentTableLoad>();
  if (object->tableLoad == nullptr) {
    EngineLog().warn(LOGLINE_CMIF_CONTENT "no room for the load of {}", kCmifContentTableFileName);
    return;
  }
  ResourceHandleLoad(object->tableLoad, kCmifContentTableFileName, nullptr);
}

uint32_t IsCmifDataLoaded(const CmifDataObject* object) {
  if (object == nullptr) return 0;
  const int32_t state = object->second.state.load();
  if (state == 2) return 1;
  if (state != 1 || CmifDataLoadHeld.load() != 0) return 0;
  // A table load that could not be made leaves only the data pack to wait for.
  const bool tableIn = object->tableLoad == nullptr || object->tableLoad->ready.load() != 0;
  if (!tableIn || !DataPackSettled()) return 0;
  // Kept at 2 so that later polls answer without looking at the loads again.
  object->second.state.store(2);
  return 1;
}

void DestroyCmifDataObject() { DeleteHeapObjectAndClear(gCmifDataObject); }
