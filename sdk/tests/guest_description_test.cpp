// The frame description the recording device hands the GPU plug-in beside
// its trace: the calls with resources as ids, and the resource changes.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

#include "runtime/guest_frame.h"
#include "sdk/d3d/recording_device.h"
#include "sdk/d3dx/texture_from_memory.h"
#include "tools/fixtures/texture_writer.h"

namespace {

using zorn::GuestResourceChange;
using ChangeType = zorn::GuestResourceChange::Type;

// A plug-in taking frames for the life of the fixture.
class GuestDescriptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zorn::ResetGuestFrames();
    zorn::SetGuestFrameConsumer(true);
    pp_.backBufferWidth = 64;
    pp_.backBufferHeight = 32;
    sink_ = std::make_shared<d3d::MemoryTraceSink>();
    device_ = std::make_unique<d3d::RecordingDevice>(sink_, &pp_);
  }
  void TearDown() override {
    device_.reset();
    zorn::SetGuestFrameConsumer(false);
    zorn::ResetGuestFrames();
  }

  d3d::PresentParameters pp_;
  std::shared_ptr<d3d::MemoryTraceSink> sink_;
  std::unique_ptr<d3d::RecordingDevice> device_;
};

std::vector<const GuestResourceChange*> ChangesOf(const std::vector<GuestResourceChange>& changes,
                                                  uint64_t id) {
  std::vector<const GuestResourceChange*> out;
  for (const auto& c : changes)
    if (c.id == id) out.push_back(&c);
  return out;
}

// A scripted stream: the description lists the trace's calls, one for one,
// with every resource argument its id and every other pointer 1 or 0.
TEST_F(GuestDescriptionTest, TheDescriptionAgreesWithTheTraceCallForCall) {
  d3d::RecordingDevice& d = *device_;
  d3d::Surface* target = d.CreateSurface(64, 32, d3d::kFormatA8R8G8B8, 0, nullptr);
  d3d::Texture* texture = d.CreateTexture(4, 4, 1, 0, d3d::kFormatA8R8G8B8, 0, 0, 0);
  d3d::VertexBuffer* vb = d.CreateVertexBuffer(48, 0, 0);
  d3d::IndexBuffer* ib = d.CreateIndexBuffer(8, 0, 1, 0);
  const d3d::VertexElement elements[] = {
      {0, 0, 2, 0, 0, 0, 0}, {0, 12, 0x86, 0, 10, 0, 0}, {d3d::kEndStream, 0, 0, 0, 0, 0, 0}};
  d3d::VertexDeclaration* decl = d.CreateVertexDeclaration(elements);
  d3d::Shader* vs = d.CreateShader(d3d::ShaderStage::Vertex, 0x1234u, "void main() {}");
  d.SetRenderTarget(0, target);
  d.SetTexture(0, texture, d3d::SamplerMask(0));
  d.SetStreamSource(0, vb, 0, 16, 0);
  d.SetIndices(ib);
  d.SetVertexDeclaration(decl);
  d.SetVertexShader(vs);
  d.SetRenderState(d3d::rs::kZEnable, 1);
  const d3d::Rect rect{1, 2, 30, 20};
  d.Clear(1, &rect, d3d::kClearFirstTarget, 0xFF112233u, 1.0f, 0, 0);
  const float constants[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  d.SetVertexShaderConstantF(4, constants, 2, 0);
  d.DrawIndexedPrimitive(d3d::kPrimitiveTriangleStrip, 0, 0, 4);
  void* space = d.BeginVertices(d3d::kPrimitiveQuadList, 4, 12);
  ASSERT_NE(space, nullptr);
  std::memset(space, 0x5A, 48);
  d.EndVertices();
  const d3d::Point point{3, 4};
  d.Resolve(d3d::kResolveColourTarget, &rect, texture, &point, 0, 0, nullptr, 1.0f, 0, nullptr);
  d.Present();

  const auto update = zorn::TakeGuestFrameUpdate();
  ASSERT_NE(update.frame, nullptr);
  ASSERT_TRUE(update.frame->described);
  const auto trace = sink_->Snapshot();
  const std::map<uint64_t, uint64_t> idOf = {
      {d3d::PtrArg(target), target->id()}, {d3d::PtrArg(texture), texture->id()},
      {d3d::PtrArg(vb), vb->id()},         {d3d::PtrArg(ib), ib->id()},
      {d3d::PtrArg(decl), decl->id()},     {d3d::PtrArg(vs), vs->id()}};
  ASSERT_EQ(update.frame->calls.size(), trace.size());
  for (size_t i = 0; i < trace.size(); ++i) {
    const zorn::GuestCall& call = update.frame->calls[i];
    SCOPED_TRACE(trace[i].ToString());
    ASSERT_EQ(call.op, trace[i].op);
    ASSERT_EQ(call.argCount, trace[i].args.size());
    for (size_t a = 0; a < trace[i].args.size(); ++a) {
      const uint64_t traced = trace[i].args[a];
      const auto resource = idOf.find(traced);
      if (resource != idOf.end() && traced != 0) {
        EXPECT_EQ(call.args[a], resource->second) << "argument " << a;
      } else if (call.args[a] != traced) {
        // Another pointer: given or not, never its address.
        EXPECT_EQ(call.args[a], 1u) << "argument " << a;
        EXPECT_NE(traced, 0u) << "argument " << a;
      }
    }
    if (!trace[i].data.empty()) {
      ASSERT_GE(call.dataSize, trace[i].data.size());
      EXPECT_EQ(std::memcmp(update.frame->CallData(call), trace[i].data.data(), trace[i].data.size()), 0);
    }
  }
  // The resolve's rectangle and point travel in its data.
  const zorn::GuestCall* resolve = nullptr;
  for (const auto& call : update.frame->calls)
    if (call.op == zorn::GuestOp::Resolve) resolve = &call;
  ASSERT_NE(resolve, nullptr);
  ASSERT_EQ(resolve->dataSize, sizeof(zorn::GuestResolveData));
  zorn::GuestResolveData extra;
  std::memcpy(&extra, update.frame->CallData(*resolve), sizeof extra);
  EXPECT_EQ(extra.sourceRect[0], 1);
  EXPECT_EQ(extra.sourceRect[3], 20);
  EXPECT_EQ(extra.destPoint[0], 3);
  EXPECT_EQ(extra.destPoint[1], 4);
  EXPECT_EQ(update.frame->backBufferWidth, 64u);

  // Creations carry what the plug-in builds its objects from.
  const auto shaderChanges = ChangesOf(update.changes, vs->id());
  ASSERT_EQ(shaderChanges.size(), 1u);
  EXPECT_EQ(shaderChanges[0]->glsl, "void main() {}");
  EXPECT_EQ(shaderChanges[0]->format, 0x1234u);
  const auto declChanges = ChangesOf(update.changes, decl->id());
  ASSERT_EQ(declChanges.size(), 1u);
  ASSERT_EQ(declChanges[0]->elements.size(), 2u);
  EXPECT_EQ(declChanges[0]->elements[1].type, 0x86u);
  EXPECT_EQ(declChanges[0]->elements[1].usage, 10u);
  const auto ibChanges = ChangesOf(update.changes, ib->id());
  ASSERT_EQ(ibChanges.size(), 1u);
  EXPECT_EQ(ibChanges[0]->width, 8u);
  EXPECT_EQ(ibChanges[0]->format, 1u);

  for (d3d::Resource* r : std::initializer_list<d3d::Resource*>{target, texture, vb, ib, decl, vs})
    d.Release(r);
}

TEST_F(GuestDescriptionTest, IdsAreSerialsNeverAddresses) {
  d3d::VertexBuffer* a = device_->CreateVertexBuffer(16, 0, 0);
  d3d::VertexBuffer* b = device_->CreateVertexBuffer(16, 0, 0);
  EXPECT_GT(a->id(), 0u);
  EXPECT_EQ(b->id(), a->id() + 1);
  EXPECT_NE(a->id(), d3d::PtrArg(a));
  device_->Release(a);
  d3d::VertexBuffer* c = device_->CreateVertexBuffer(16, 0, 0);
  EXPECT_GT(c->id(), b->id());  // never reused, even at the same address
  device_->Release(b);
  device_->Release(c);
}

// Contents: a buffer's bytes at unlock, a texture level's bytes as written
// through a lock or the texture loader; releases told also without the device.
TEST_F(GuestDescriptionTest, ContentsAreTheResourcesBytesAndReleasesFollowInOrder) {
  d3d::VertexBuffer* vb = device_->CreateVertexBuffer(8, 0, 0);
  auto* bytes = static_cast<uint8_t*>(device_->LockVertexBuffer(vb, 0, 8, 0));
  for (int i = 0; i < 8; ++i) bytes[i] = uint8_t(i * 3);
  device_->UnlockVertexBuffer(vb);

  d3d::Texture* locked = device_->CreateTexture(2, 2, 1, 0, d3d::kFormatA8R8G8B8, 0, 0, 0);
  d3d::LockedRect rect;
  ASSERT_EQ(device_->LockRect(locked, 0, &rect, nullptr, 0), d3d::kOk);
  std::memset(rect.bits, 0xC3, 16);
  device_->UnlockRect(locked, 0);

  d3d::Texture* loaded = nullptr;
  const std::vector<uint32_t> argb = {0xFF102030u, 0x80405060u, 0xFF708090u, 0x00A0B0C0u};
  const auto png = fixtures::WritePng(2, 2, argb);
  ASSERT_EQ(d3dx::CreateTexture2DFromMemory(device_.get(), png.data(), uint32_t(png.size()), d3dx::kDefault,
                                            d3dx::kDefault, 1, 0, d3dx::kDefault, 0, d3dx::kFilterNone,
                                            d3dx::kFilterNone, 0, nullptr, nullptr, &loaded),
            d3d::kOk);
  const uint64_t vbId = vb->id(), lockedId = locked->id();
  device_->Present();
  // Gone without the device, as the frame surfaces and the deferred
  // release queue let resources go.
  locked->Release();

  auto update = zorn::TakeGuestFrameUpdate();
  const auto vbChanges = ChangesOf(update.changes, vbId);
  ASSERT_EQ(vbChanges.size(), 2u);
  EXPECT_EQ(vbChanges[0]->type, ChangeType::Create);
  EXPECT_EQ(vbChanges[1]->type, ChangeType::Contents);
  EXPECT_EQ(vbChanges[1]->bytes, vb->data);
  const auto lockedChanges = ChangesOf(update.changes, lockedId);
  ASSERT_EQ(lockedChanges.size(), 2u);  // the release waits for its frame
  EXPECT_EQ(lockedChanges[1]->type, ChangeType::Contents);
  EXPECT_EQ(lockedChanges[1]->bytes, std::vector<uint8_t>(16, 0xC3));
  const auto loadedChanges = ChangesOf(update.changes, loaded->id());
  ASSERT_EQ(loadedChanges.size(), 2u);
  EXPECT_EQ(loadedChanges[0]->width, 2u);
  const uint8_t* texels = loaded->LevelTexels(0, 0);
  EXPECT_EQ(loadedChanges[1]->bytes, std::vector<uint8_t>(texels, texels + 16));

  device_->Present();
  update = zorn::TakeGuestFrameUpdate();
  // Reading the loaded texture's texels above counts as a write: its bytes
  // come again, then the release.
  ASSERT_FALSE(update.changes.empty());
  EXPECT_EQ(update.changes.front().id, lockedId);
  EXPECT_EQ(update.changes.front().type, ChangeType::Release);
  device_->Release(vb);
  device_->Release(loaded);
}

// Frames come one at a time, in the order they were presented, each with
// the changes noted before its own present; with none waiting the one taken
// last comes again, without changes.
TEST_F(GuestDescriptionTest, WaitingFramesComeInOrderWithTheirChanges) {
  d3d::VertexBuffer* first = device_->CreateVertexBuffer(4, 0, 0);
  device_->Present();
  auto update = zorn::TakeGuestFrameUpdate();
  ASSERT_NE(update.frame, nullptr);
  EXPECT_EQ(update.frame->frameNumber, 1u);
  EXPECT_EQ(update.waiting, 0u);
  ASSERT_EQ(update.changes.size(), 1u);
  EXPECT_EQ(update.changes[0].id, first->id());
  d3d::VertexBuffer* second = device_->CreateVertexBuffer(4, 0, 0);
  device_->Clear(0, nullptr, d3d::kClearFirstTarget, 0xFF00FF00u, 1, 0, 0);
  device_->Present();
  d3d::VertexBuffer* third = device_->CreateVertexBuffer(4, 0, 0);

  update = zorn::TakeGuestFrameUpdate();
  ASSERT_NE(update.frame, nullptr);
  EXPECT_EQ(update.frame->frameNumber, 2u);
  EXPECT_EQ(update.waiting, 0u);
  ASSERT_EQ(update.frame->calls.size(), 3u);  // CreateVertexBuffer, Clear, Present
  EXPECT_EQ(update.frame->calls[1].op, zorn::GuestOp::Clear);
  ASSERT_EQ(update.changes.size(), 1u);
  EXPECT_EQ(update.changes[0].id, second->id());
  update = zorn::TakeGuestFrameUpdate();
  ASSERT_NE(update.frame, nullptr);
  EXPECT_EQ(update.frame->frameNumber, 2u);
  EXPECT_TRUE(update.changes.empty());
  device_->Present();
  update = zorn::TakeGuestFrameUpdate();
  ASSERT_EQ(update.changes.size(), 1u);
  EXPECT_EQ(update.changes[0].id, third->id());
  for (auto* vb : {first, second, third}) device_->Release(vb);
}

// A painter that falls behind by more than the frames kept passes over the
// oldest, and their changes come, in order, with the next frame it takes.
TEST_F(GuestDescriptionTest, FramesPassedOverBringTheirChangesToTheNext) {
  std::vector<d3d::VertexBuffer*> buffers;
  for (size_t i = 0; i < zorn::kQueuedGuestFrames + 2; ++i) {
    buffers.push_back(device_->CreateVertexBuffer(4, 0, 0));
    device_->Present();
  }
  auto update = zorn::TakeGuestFrameUpdate();
  ASSERT_NE(update.frame, nullptr);
  // The two oldest passed over: the next comes with their changes.
  const uint64_t firstKept = 3;
  EXPECT_EQ(update.frame->frameNumber, firstKept);
  EXPECT_EQ(update.waiting, zorn::kQueuedGuestFrames - 1);
  ASSERT_EQ(update.changes.size(), firstKept);
  for (size_t i = 0; i < firstKept; ++i) EXPECT_EQ(update.changes[i].id, buffers[i]->id());
  for (uint64_t next = firstKept + 1; next <= zorn::kQueuedGuestFrames + 2; ++next) {
    update = zorn::TakeGuestFrameUpdate();
    ASSERT_NE(update.frame, nullptr);
    EXPECT_EQ(update.frame->frameNumber, next);
    ASSERT_EQ(update.changes.size(), 1u);
    EXPECT_EQ(update.changes[0].id, buffers[next - 1]->id());
  }
  for (auto* vb : buffers) device_->Release(vb);
}

// A frame that draws what the frame before it drew asks no repaint once the
// plug-in has shown that one and would draw it the same again; a frame
// with another picture, or one the plug-in would draw anew, asks one.
TEST_F(GuestDescriptionTest, AFrameThatDrawsTheShownPictureAsksNoRepaint) {
  std::atomic<int> asked{0};
  zorn::SetGuestFrameSubmitHook([&] { ++asked; });
  auto present = [&](uint32_t colour) {
    device_->Clear(0, nullptr, d3d::kClearFirstTarget, colour, 1, 0, 0);
    device_->Present();
    return zorn::LatestGuestFrame()->frameNumber;
  };
  const uint64_t first = present(0xFFFF0000u);
  EXPECT_EQ(asked.load(), 1);
  // Not yet shown by the plug-in: the same picture asks again.
  const uint64_t second = present(0xFFFF0000u);
  EXPECT_EQ(asked.load(), 2);
  EXPECT_NE(first, second);  // the present counts differ, the pictures do not
  zorn::ReportDrawnFrame(second, true);
  present(0xFFFF0000u);
  EXPECT_EQ(asked.load(), 2);
  const uint64_t green = present(0xFF00FF00u);
  EXPECT_EQ(asked.load(), 3);
  // Shown, but drawn anew each time (it reads what it draws).
  zorn::ReportDrawnFrame(green, false);
  const uint64_t again = present(0xFF00FF00u);
  EXPECT_EQ(asked.load(), 4);
  zorn::ReportDrawnFrame(again, true);
  present(0xFF00FF00u);
  EXPECT_EQ(asked.load(), 4);
  zorn::SetGuestFrameSubmitHook(nullptr);

  const zorn::GuestFrame a = *zorn::LatestGuestFrame();
  present(0xFF00FF00u);
  EXPECT_TRUE(zorn::DrawsTheSame(a, *zorn::LatestGuestFrame()));
  present(0xFF0000FFu);
  EXPECT_FALSE(zorn::DrawsTheSame(a, *zorn::LatestGuestFrame()));
}

TEST_F(GuestDescriptionTest, NothingIsDescribedWhileNoPluginTakesFrames) {
  zorn::SetGuestFrameConsumer(false);
  d3d::VertexBuffer* vb = device_->CreateVertexBuffer(4, 0, 0);
  device_->Clear(0, nullptr, d3d::kClearFirstTarget, 0xFF00FF00u, 1, 0, 0);
  device_->Swap(nullptr);
  const auto update = zorn::TakeGuestFrameUpdate();
  ASSERT_NE(update.frame, nullptr);
  EXPECT_FALSE(update.frame->described);
  EXPECT_TRUE(update.frame->calls.empty());
  EXPECT_EQ(update.frame->clearColorArgb, 0xFF00FF00u);
  EXPECT_TRUE(update.changes.empty());
  device_->Release(vb);
  EXPECT_TRUE(zorn::TakeGuestFrameUpdate().changes.empty());
}

TEST_F(GuestDescriptionTest, SwapEndsTheFrameWithItsTexture) {
  d3d::Texture* front = device_->CreateTexture(8, 8, 1, 0, d3d::kFormatA8R8G8B8, 0, 0, 0);
  device_->Swap(front);
  const auto update = zorn::TakeGuestFrameUpdate();
  ASSERT_NE(update.frame, nullptr);
  ASSERT_FALSE(update.frame->calls.empty());
  EXPECT_EQ(update.frame->calls.back().op, zorn::GuestOp::Swap);
  EXPECT_EQ(update.frame->calls.back().Arg(0), front->id());
  device_->Release(front);
}

}  // namespace

// Where a frame starts before the game set anything: colour writes on and
// the viewport on, as the console's device starts, and no reset index; a
// reset index set in one frame is where the next one starts.
TEST_F(GuestDescriptionTest, FramesStartFromTheDevicesStartStatesAndKeepTheResetIndex) {
  d3d::RecordingDevice& d = *device_;
  d.Present();
  auto first = zorn::TakeGuestFrameUpdate().frame;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->initialState.renderStates[d3d::rs::kColorWriteEnable / 4],
            d3d::rs::kColorWriteEnableStart);
  EXPECT_EQ(first->initialState.renderStates[d3d::rs::kViewportEnable / 4], d3d::rs::kViewportEnableStart);
  EXPECT_FALSE(first->initialState.resetIndexSet);
  d.SetPrimitiveResetIndex(0x1234FFFEu);
  d.Present();
  d.Present();
  zorn::TakeGuestFrameUpdate();
  auto third = zorn::TakeGuestFrameUpdate().frame;
  ASSERT_NE(third, nullptr);
  EXPECT_TRUE(third->initialState.resetIndexSet);
  EXPECT_EQ(third->initialState.resetIndex, 0x1234FFFEu);
}
