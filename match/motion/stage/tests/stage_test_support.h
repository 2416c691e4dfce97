// A placement table writer and a camera for the stage display tests.
#pragma once

#include <cstdint>
#include <vector>

#include "base/blob.h"
#include "engine/math/matrix.h"
#include "render/renderer.h"
#include "render/views/view_camera.h"

namespace stage_test {

struct GroupSpec {
  uint32_t firstRecord;
  int32_t count;
  int8_t slot;  // 1-based
};
struct RecordSpec {
  float x, y, z, yaw;
};

// The table: header, the group entries, then the records.
inline std::vector<uint8_t> WritePlacementTable(const std::vector<GroupSpec>& groups,
                                                const std::vector<RecordSpec>& records,
                                                int32_t countOverride = -1) {
  ByteWriter w;
  const uint32_t groupsAt = 12;
  const uint32_t recordsAt = groupsAt + 12 * uint32_t(groups.size());
  w.LE32(uint32_t(countOverride >= 0 ? countOverride : int32_t(groups.size())));
  w.LE32(groupsAt);
  w.LE32(recordsAt);
  for (const GroupSpec& g : groups) {
    w.LE32(g.firstRecord);
    w.LE32(uint32_t(g.count));
    w.U8(uint8_t(g.slot));
    w.U8(0);
    w.U8(0);
    w.U8(0);
  }
  for (const RecordSpec& r : records) {
    w.LE32(0);
    w.LEFloat(r.x);
    w.LEFloat(r.y);
    w.LEFloat(r.z);
    w.LEFloat(r.yaw);
  }
  return w.bytes();
}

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
