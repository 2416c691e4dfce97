// Test support: places sources a test owns into a view director (one view
// record, the vectors prepared) and takes them out again before the
// director would delete them.
#pragma once

#include <initializer_list>
#include <utility>

#include "match/view/managed_object_host.h"

namespace view_test {

inline void PlaceViewSources(ManagedObjectHost* host,
                             std::initializer_list<std::pair<int32_t, CameraObject*>> sources) {
  if (host->viewSources.elements == nullptr) {
    uint32_t descriptor[2];
    InitSetupDescriptor(descriptor);
    SetupManagedObjectHost(host, descriptor);
  }
  host->viewSources.count = 0;
  for (const auto& [key, source] : sources) {
    host->viewSources.elements[host->viewSources.count++] = {key, source};
    if (source != nullptr) source->cameraId = key;
  }
}

// Forgets the sources (they are the test's) and the current one.
inline void DropViewSources(ManagedObjectHost* host) {
  host->viewSources.count = 0;
  host->currentSource = nullptr;
}

}  // namespace view_test
