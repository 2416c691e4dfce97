// The boot creator of the system services' hub.
#pragma once

#include "screens/services/system_services.h"

// Allocates, constructs and stores the hub (null when the allocation fails).
void CreateSystemServiceHub();
// Shutdown step: delete, clear (null pointer: only clears). The hub is a
// frame handler: when the dispatcher's teardown deleted it first, its
// pointer is already null.
void DestroySystemServiceHubSingleton();
