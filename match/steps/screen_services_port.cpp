/*
 * Keeps one replaceable port pointer and a do-nothing default object, so callers get a usable
 * reference without a null test.
 */
#include "match/steps/screen_services_port.h"

namespace {

ScreenServicesPort gNoServices;
ScreenServicesPort* gServicesPort = nullptr;

}  // namespace

ScreenServicesPort& ScreenServices() { return gServicesPort != nullptr ? *gServicesPort : gNoServices; }

void SetScreenServicesPort(ScreenServicesPort* port) { gServicesPort = port; }

bool ScreenServicesPortInstalled() { return gServicesPort != nullptr; }
