// Half floats and packed vectors, bit for bit, against hand-worked values.
#include "render/scene/vertex_packing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "render/scene/scene_data.h"

namespace {

struct HalfCase {
  float value;
  uint16_t half;
};

const HalfCase kHalfCases[] = {
    {1.0f, 0x3C00},
    {-2.0f, 0xC000},
    {0.5f, 0x3800},
    {0.0f, 0x0000},
    {-0.0f, 0x8000},
    {65504.0f, 0x7BFF},  // the largest half
    {65505.0f, 0x7FFF},  // above it
    {65519.0f, 0x7FFF},  // would rebase to 0x7BFF: the magnitude rule comes first
    {100000.0f, 0x7FFF},
    {-100000.0f, 0xFFFF},
    {std::numeric_limits<float>::infinity(), 0x7FFF},
    {-std::numeric_limits<float>::infinity(), 0xFFFF},
    {std::numeric_limits<float>::quiet_NaN(), 0x7FFF},
    {1.0004f, 0x3C00},            // truncated, not rounded
    {1.0009765625f, 0x3C01},      // the next half
    {1.0f / 3.0f, 0x3555},        // mantissa 0x2AAAAB >> 13
    {6.103515625e-05f, 0x0400},   // 2^-14: the smallest normal half
    {3.0517578125e-05f, 0x0200},  // 2^-15: exponent 112, the first denormal step
    {1.0e-5f, 0x00A7},            // exponent 110
    {-1.0e-5f, 0x80A7},
    {5.9604644775390625e-08f, 0x0001},   // 2^-24: the last bit that survives
    {2.98023223876953125e-08f, 0x0000},  // 2^-25 shifts out
    {1.0e-12f, 0x0000},
    {-1.0e-12f, 0x8000},  // a negative tiny value keeps its sign
};

TEST(VertexPackingTest, FloatsBecomeTruncatedHalves) {
  for (const HalfCase& c : kHalfCases) EXPECT_EQ(FloatToHalf(c.value), c.half) << c.value;
}

uint16_t HalfAt(const uint8_t* p) {
  uint16_t h;
  std::memcpy(&h, p, 2);
  return h;
}

TEST(VertexPackingTest, PackedHalvesComeInArgumentOrder) {
  uint8_t buffer[8];
  std::memset(buffer, 0xEE, sizeof buffer);
  PackHalf2(buffer + 2, 1.0f, 2.0f);  // two-byte aligned, not four
  EXPECT_EQ(HalfAt(buffer + 2), 0x3C00);
  EXPECT_EQ(HalfAt(buffer + 4), 0x4000);
  for (size_t i : {0u, 1u, 6u, 7u}) EXPECT_EQ(buffer[i], 0xEE) << i;
}

// Every lane of the wider forms is the caller's: a vertex with four
// texture pairs keeps all eight coordinates.
TEST(VertexPackingTest, WideFormsPackEveryLaneInOrder) {
  struct Form {
    void (*pack)(void*, const float*);
    int halfwords;
  };
  const Form forms[] = {{&PackHalf4, 4}, {&PackHalf6, 6}, {&PackHalf8, 8}};
  const float values[8] = {1.0f, 2.0f, -2.0f, 0.5f, 65505.0f, 1.0009765625f, 0.0f, -1.0e-12f};
  const uint16_t halves[8] = {0x3C00, 0x4000, 0xC000, 0x3800, 0x7FFF, 0x3C01, 0x0000, 0x8000};
  for (const Form& f : forms) {
    uint8_t buffer[24];
    std::memset(buffer, 0xEE, sizeof buffer);
    f.pack(buffer + 2, values);
    EXPECT_EQ(buffer[0], 0xEE);
    EXPECT_EQ(buffer[1], 0xEE);
    for (int i = 0; i < f.halfwords; ++i) EXPECT_EQ(HalfAt(buffer + 2 + 2 * i), halves[i]) << f.halfwords;
    for (size_t i = 2 + 2 * size_t(f.halfwords); i < sizeof buffer; ++i)
      EXPECT_EQ(buffer[i], 0xEE) << f.halfwords;
  }
}

struct VectorCase {
  Vector4 v;
  uint32_t word;
};

uint32_t Packed(Vector4 v) {
  uint32_t word;
  PackVector32(&word, v);
  return word;
}

// The game's constant: x in bits 0-9 (scale 511), y in 10-20 and z in 21-31
// (scale 1023), each a signed field.
TEST(VertexPackingTest, VectorsPackIntoTheTenElevenElevenWord) {
  const VectorCase cases[] = {
      {{1, 1, 1, 0}, 0x7FEFFDFFu},
      {{-1, -1, -1, 0}, 0x80300601u},
      {{0.5f, 0.25f, -0.5f, 0}, 0xC0040100u},  // 255.5, 255.75, -511.5 round to 256, 256, -512
      {{0, 0, 0, 0}, 0u},
      {{1e10f, -1e10f, std::numeric_limits<float>::quiet_NaN(), 0}, 0x3FFu},  // saturated, saturated, NaN
  };
  for (const VectorCase& c : cases) {
    EXPECT_EQ(Packed(c.v), c.word) << c.v.x << " " << c.v.y << " " << c.v.z;
    Vector4 other = c.v;
    other.w = 12345.0f;  // w is not used
    EXPECT_EQ(Packed(other), c.word);
  }
}

// A constant with scale 1, fields x 0-7, y 8-15, z 16-31, shows the rounding
// and the saturation before the shift.
TEST(VertexPackingTest, ComponentsRoundToEvenAndSaturateBeforeTheShift) {
  const uint32_t constant[4] = {0x3F800000u, (0xFFu << 8) | 8, (0xFFFFu << 8) | 16, 0x3F800000u};
  const VectorCase cases[] = {
      {{2.5f, 3.5f, -2.5f, 0}, 0xFFFE0402u},  // 2, 4, -2
      {{-0.5f, 0.5f, 1.5f, 0}, 0x00020000u},  // 0, 0, 2
      {{std::numeric_limits<float>::quiet_NaN(), 1, 1, 0}, 0x00010100u},
      // 0x7FFFFFFF << 8 leaves 0xFF in y's field; 0x80000000 << 16 leaves 0.
      {{0, 1e10f, -1e10f, 0}, 0x0000FF00u},
  };
  for (const VectorCase& c : cases) EXPECT_EQ(PackVectorWithConstant(constant, c.v), c.word) << c.v.x;
}

}  // namespace
