// The system services' run-time object is the records service: made during
// play, deleted by the title's shutdown when it is still there.
#pragma once

#include "screens/services/records_service.h"

inline RecordsService*& gSystemServiceRunObject = RecordsServiceInstance;

// Shutdown step: delete through the deleting destructor, clear.
void DestroySystemServiceRunObjectSingleton();
