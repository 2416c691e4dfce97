// The system services' run-time object: made during play, deleted by the
// title's shutdown.
#pragma once

#include <cstdint>

class SystemServiceRunObject {
 public:
  SystemServiceRunObject() = default;
  virtual ~SystemServiceRunObject();
  SystemServiceRunObject(const SystemServiceRunObject&) = delete;
  SystemServiceRunObject& operator=(const SystemServiceRunObject&) = delete;
};

// Null while absent.
extern SystemServiceRunObject* gSystemServiceRunObject;

// Shutdown step: delete through the deleting destructor, clear.
void DestroySystemServiceRunObjectSingleton();
