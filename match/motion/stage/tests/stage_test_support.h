// The placement table writer and a camera for the stage display tests.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/matrix.h"
#include "render/renderer.h"
#include "render/views/view_camera.h"
#include "tools/fixtures/placement_table_writer.h"

namespace stage_test {

// The table writer is the fixtures' own.
using GroupSpec = fixtures::PlacementGroupSpec;
using RecordSpec = fixtures::PlacementRecordSpec;
using fixtures::WritePlacementTable;

// A camera at the origin looking down +z: x' = x, y' = y, w = z (the
// projection's scale terms 1), installed as the calling thread's camera.
struct CameraRig {
  CameraRig() {
    MatrixIdentity(&camera.view);
    MatrixIdentity(&camera.projection);
    camera.projection.at(2, 3) = 1.0f;
    camera.projection.at(3, 3) = 0.0f;
    gRenderer.store(&renderer);
    MultiplyThreadMatrix(&renderer, &camera);
  }
  ~CameraRig() {
    MultiplyThreadMatrix(&renderer, nullptr);
    gRenderer.store(nullptr);
  }
  Renderer renderer{};
  ViewCamera camera;
};

}  // namespace stage_test
