// What the bout suites' camera events run on: the camera manager the
// bout's cameras register on, at the game's frame rate (a camera event's
// time runs at it), and the sample's motion tables the events are read
// from.
#pragma once

#include <cstdint>
#include <vector>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "match/camera/match_camera.h"
#include "match/data/packed_record_tables.h"
#include "match/view/managed_object_host.h"
#include "render/display_timing.h"
#include "tools/sample_data/sample_data.h"

// Start makes the manager (a test asserts it is there) and installs it;
// End takes it down with the camera script's ports and puts the timing
// back.
struct CameraManagerWorld {
  void Start() {
    savedTiming = gDisplayTiming;
    gDisplayTiming.frameRate = 60;
    gDisplayTiming.frameStep = 1.0f;
    manager = NewHeapObject<ManagedObjectHost>();
    gCameraManager = manager;
  }
  void End() {
    gCameraScriptPorts = CameraScriptPorts{};
    gCameraManager = nullptr;
    gDisplayTiming = savedTiming;
    DeleteHeapObject(manager, 1);
    manager = nullptr;
  }

  DisplayTimingBlock savedTiming{};
  ManagedObjectHost* manager = nullptr;
};

// The sample's motion block and event tables, attached as table 0.
struct SampleMotionTables {
  SampleMotionTables() {
    ConstructPackedRecordTables(&tables);
    AttachBlockTable(&tables, ByteView(block), 0);
    AttachBareTable(&tables, ByteView(bare), 0);
  }

  const std::vector<uint8_t> block = sample_data::SampleMotionBlockTable();
  const std::vector<uint8_t> bare = sample_data::SampleMotionEventTable();
  PackedRecordTables tables;
};
