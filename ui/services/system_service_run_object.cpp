/*
 * Holds the global pointer to the run-time object and deletes that object at shutdown through its
 * virtual destructor.
 */
#include "ui/services/system_service_run_object.h"

#include "engine/core/heap_object.h"

SystemServiceRunObject* gSystemServiceRunObject = nullptr;

SystemServiceRunObject::~SystemServiceRunObject() = default;

void DestroySystemServiceRunObjectSingleton() {
  DestroyHeapSingleton(gSystemServiceRunObject, &DeleteHeapObject<SystemServiceRunObject>);
}
