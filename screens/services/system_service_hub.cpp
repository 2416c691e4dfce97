/*
 * Makes the hub singleton at boot and deletes it as a frame handler.
 */
#include "screens/services/system_service_hub.h"

#include "engine/core/heap_object.h"

void CreateSystemServiceHub() { CreateHeapSingleton(gSystemServiceHub); }

void DestroySystemServiceHubSingleton() { DestroyHeapSingleton(gSystemServiceHub, &DeleteFrameHandler); }
