/*
 * Holds the run object's global pointer, which destroying the object also sets back to null.
 */
#include "ui/system_service_run_object.h"

#include "engine/heap_object.h"

SystemServiceRunObject* gSystemServiceRunObject = nullptr;

SystemServiceRunObject::~SystemServiceRunObject() = default;

void DestroySystemServiceRunObjectSingleton() {
  DeleteHeapObject(gSystemServiceRunObject, 1);
  gSystemServiceRunObject = nullptr;
}
