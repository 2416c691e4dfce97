/*
 * Deletes the records service at shutdown, through its alias `gSystemServiceRunObject`.
 */
#include "screens/services/system_service_run_object.h"

#include "engine/core/heap_object.h"

void DestroySystemServiceRunObjectSingleton() {
  DestroyHeapSingleton(gSystemServiceRunObject, &DeleteHeapObject<RecordsService>);
}
