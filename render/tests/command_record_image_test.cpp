// Golden byte images of render command records as their writers leave them
// in the buffer: header, every payload field at its place, and the bytes a
// writer does not touch. The images are spelled out byte by byte, so a
// change of a record's layout fails here whatever the layout header says.
//
// Records hold native words and 8-byte addresses; the images are those of a
// little-endian host.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <vector>

#include "render/commands/render_commands.h"
#include "render/tests/render_test_support.h"

namespace {

alignas(16) uint8_t gImageScratch[128];

// Bytes a writer leaves alone keep what the buffer held.
constexpr uint8_t kFill = 0xEE;

// Addresses that are only carried, never followed.
constexpr uintptr_t kAddressA = 0x8877665544332211u;
constexpr uintptr_t kAddressB = 0x0F0E0D0C0B0A0908u;
template <typename P>
P* At(uintptr_t address) {
  return reinterpret_cast<P*>(address);
}

// Their bytes, and four untouched bytes, as they appear in the images.
#define ADDRESS_A 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88
#define ADDRESS_B 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F
#define FILL4 kFill, kFill, kFill, kFill

class CommandRecordImageTest : public RenderWorld {
 protected:
  // Writes one record over a filled buffer and answers the units it committed.
  std::vector<uint8_t> Written(const std::function<void()>& write) {
    CommandBuffer& b = rt->buffers[0];
    uint8_t* at = b.base + size_t(b.position) * 16;
    const uint32_t before = b.position;
    std::memset(at, kFill, 256);
    write();
    return std::vector<uint8_t>(at, at + size_t(b.position - before) * 16);
  }
};

struct ImageCase {
  const char* what;
  std::function<void()> write;
  std::vector<uint8_t> image;
};

TEST_F(CommandRecordImageTest, RecordsMatchTheirByteImages) {
  if constexpr (std::endian::native != std::endian::little) GTEST_SKIP() << "images of a little-endian host";

  static const HandleRef kRef{0xA1B2C3D4u, At<void>(kAddressA)};
  static const RecordViewport kViewport{1, 2, 640, 360, 0.5f, 1.0f};
  static const d3d::Rect kScissor{1, -2, 300, 400};
  static const uint8_t kBlock[5] = {0xB0, 0xB1, 0xB2, 0xB3, 0xB4};
  static const float kRegister[4] = {1.0f, -2.0f, 0.5f, 0.0f};

  // clang-format off
  const ImageCase cases[] = {
      {"type 3: state, value",
       [] { EmitSetRenderState(gImageScratch, 0x16, 0x1122); },
       {0x03, 0, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0,  // type 3, one extra unit
        0x16, 0, 0, 0,                                          // +16 state
        0x22, 0x11, 0, 0,                                       // +20 value
        FILL4, FILL4}},
      {"type 5: a null reference is handle 0, no object",
       [] { EmitSetVertexDeclaration(gImageScratch, nullptr); },
       {0x05, 0, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0,                                             // +16 handle
        0, 0, 0, 0, 0, 0, 0, 0,                                 // +20 object
        FILL4}},
      {"type 6: reference, technique, commit before pass",
       [] { EmitBeginPassByIndex(gImageScratch, &kRef, 5, 7, 1); },
       {0x06, 0, 0, 0, 0, 0, 0, 0, 0x02, 0, 0, 0, 0, 0, 0, 0,
        0xD4, 0xC3, 0xB2, 0xA1,                                 // +16 handle
        ADDRESS_A,                                              // +20 object
        0x05, 0, 0, 0,                                          // +28 technique
        0x01, 0, 0, 0,                                          // +32 commit
        0x07, 0, 0, 0,                                          // +36 pass
        FILL4, FILL4}},
      {"type 8: reference, commit, pass, name address",
       [] { EmitBeginPassByName(gImageScratch, &kRef, At<const char>(kAddressB), 3, 1); },
       {0x08, 0, 0, 0, 0, 0, 0, 0, 0x02, 0, 0, 0, 0, 0, 0, 0,
        0xD4, 0xC3, 0xB2, 0xA1, ADDRESS_A,                      // +16 reference
        0x01, 0, 0, 0,                                          // +28 commit
        0x03, 0, 0, 0,                                          // +32 pass
        ADDRESS_B,                                              // +36 technique name
        FILL4}},
      {"type 14: stream, buffer, offset, stride",
       [] { EmitSetStreamSource(gImageScratch, 3, At<d3d::VertexBuffer>(kAddressA), 0x40, 0x20); },
       {0x0E, 0, 0, 0, 0, 0, 0, 0, 0x02, 0, 0, 0, 0, 0, 0, 0,
        0x03, 0, 0, 0,                                          // +16 stream
        ADDRESS_A,                                              // +20 buffer
        0x40, 0, 0, 0,                                          // +28 offset
        0x20, 0, 0, 0,                                          // +32 stride
        FILL4, FILL4, FILL4}},
      {"type 26: start, count, registers",
       [] { EmitPixelFloatConstants(gImageScratch, 8, kRegister, 1); },
       {0x1A, 0, 0, 0, 0, 0, 0, 0, 0x02, 0, 0, 0, 0, 0, 0, 0,  // count + 1 extra units
        0x08, 0, 0, 0,                                          // +16 first register
        0x01, 0, 0, 0,                                          // +20 count
        FILL4, FILL4,
        0, 0, 0x80, 0x3F, 0, 0, 0, 0xC0,                        // +32 1, -2
        0, 0, 0, 0x3F, 0, 0, 0, 0}},                            //     0.5, 0
      {"type 33: viewport",
       [] { EmitSetViewport(gImageScratch, &kViewport); },
       {0x21, 0, 0, 0, 0, 0, 0, 0, 0x02, 0, 0, 0, 0, 0, 0, 0,
        0x01, 0, 0, 0, 0x02, 0, 0, 0,                           // +16 x, +20 y
        0x80, 0x02, 0, 0, 0x68, 0x01, 0, 0,                     // +24 width 640, +28 height 360
        0, 0, 0, 0x3F, 0, 0, 0x80, 0x3F,                        // +32 minZ 0.5, +36 maxZ 1
        FILL4, FILL4}},
      {"type 34: reference, argument",
       [] { EmitCallObject(gImageScratch, &kRef, 77); },
       {0x22, 0, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0,
        0xD4, 0xC3, 0xB2, 0xA1, ADDRESS_A,                      // +16 reference
        0x4D, 0, 0, 0}},                                        // +28 argument
      {"type 53: resolve",
       [] {
         EmitResolve(gImageScratch, 0x31, At<const d3d::Rect>(kAddressA), At<d3d::Texture>(kAddressB),
                         At<const d3d::Point>(kAddressA), 2, 3, At<const d3d::Vector4>(kAddressB), 0.5f, 9,
                         At<const void>(kAddressA));
       },
       {0x35, 0, 0, 0, 0, 0, 0, 0, 0x04, 0, 0, 0, 0, 0, 0, 0,
        0x31, 0, 0, 0,                                          // +16 flags
        ADDRESS_A,                                              // +20 source rectangle
        ADDRESS_B,                                              // +28 destination texture
        ADDRESS_A,                                              // +36 destination point
        0x02, 0, 0, 0,                                          // +44 level
        0x03, 0, 0, 0,                                          // +48 slice
        ADDRESS_B,                                              // +52 clear colour
        0, 0, 0, 0x3F,                                          // +60 clear depth 0.5
        0x09, 0, 0, 0,                                          // +64 clear stencil
        ADDRESS_A,                                              // +68 parameters
        FILL4}},
      {"type 56: function, size, argument block",
       [] { EmitCallFunction(gImageScratch, At<void(const void*)>(kAddressB), kBlock, 5); },
       {0x38, 0, 0, 0, 0, 0, 0, 0, 0x02, 0, 0, 0, 0, 0, 0, 0,
        ADDRESS_B,                                              // +16 function
        0x05, 0, 0, 0,                                          // +24 size
        FILL4,
        0xB0, 0xB1, 0xB2, 0xB3, 0xB4,                           // +32 the block
        kFill, kFill, kFill, FILL4, FILL4}},
      {"type 63: display arguments",
       [] { EmitSetDisplayArguments(gImageScratch, 4, 0x0105); },
       {0x3F, 0, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0,
        0x04, 0, 0, 0, 0x05, 0x01, 0, 0,                        // +16 first, +20 second
        FILL4, FILL4}},
      {"type 64: scissor rectangle",
       [] { EmitSetScissorRect(gImageScratch, &kScissor); },
       {0x40, 0, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0,
        0x01, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF,                  // +16 left, +20 top -2
        0x2C, 0x01, 0, 0, 0x90, 0x01, 0, 0}},                   // +24 right 300, +28 bottom 400
      {"type 65: header only",
       [] { EmitRestoreDefaultStates(gImageScratch); },
       {0x41, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  // clang-format on
  for (const ImageCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Written(c.write), c.image);
  }
}

}  // namespace
