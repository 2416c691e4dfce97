// A recording device for the figure tests whose buffers the test owns: the
// figure code queues its buffer releases on the render thread's command
// stream, which the tests do not replay, so the device's sink keeps every
// buffer it made and releases them when the rig goes.
#pragma once

#include <memory>
#include <vector>

#include "render/renderer.h"
#include "sdk/d3d/recording_device.h"

namespace figure_test {

class BufferKeepingSink : public d3d::TraceSink {
 public:
  ~BufferKeepingSink() override {
    for (d3d::Resource* r : made) r->Release();
  }
  void Append(const d3d::TraceCall& call) override {
    uint64_t p = 0;
    if (call.op == d3d::Op::CreateVertexBuffer) p = call.args[3];
    if (call.op == d3d::Op::CreateIndexBuffer) p = call.args[4];
    if (p != 0) made.push_back(reinterpret_cast<d3d::Resource*>(uintptr_t(p)));
    ops.push_back(call.op);
  }
  std::vector<d3d::Resource*> made;
  std::vector<d3d::Op> ops;  // every call, in order
};

// The device, installed as the renderer's.
struct DeviceRig {
  DeviceRig() : sink(std::make_shared<BufferKeepingSink>()), device(sink) {
    renderer.device = &device;
    gRenderer.store(&renderer);
  }
  ~DeviceRig() { gRenderer.store(nullptr); }
  std::shared_ptr<BufferKeepingSink> sink;
  d3d::RecordingDevice device;
  Renderer renderer{};
};

}  // namespace figure_test
