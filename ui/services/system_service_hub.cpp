/*
 * Creates the hub on the engine heap and deletes it at shutdown, clearing the global so a repeated
 * shutdown does nothing.
 */
#include "ui/services/system_service_hub.h"

#include "engine/core/heap_object.h"

void CreateSystemServiceHub() { gSystemServiceHub = NewHeapObject<SystemServiceHub>(); }

void DestroySystemServiceHubSingleton() {
  if (gSystemServiceHub != nullptr) DeleteFrameHandler(gSystemServiceHub, 1);
  gSystemServiceHub = nullptr;
}
