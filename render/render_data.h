// Values of the renderer core that live in the game's constant data. Each is
// chosen once here; tests read them from this header.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "render/render_thread.h"

struct BackBufferSize {
  uint32_t width;
  uint32_t height;
};

// Back-buffer size per video mode code: 0 and 1 are the 4:3 standard
// definition modes (NTSC, PAL), 5 the high-definition one; 2-4 are further
// sizes other code may request.
inline constexpr BackBufferSize BackBufferSizeTable[] = {
    {640, 480}, {640, 576}, {720, 480}, {720, 576}, {1920, 1080}, {1280, 720},
};
inline constexpr uint32_t kBackBufferSizeCount = sizeof(BackBufferSizeTable) / sizeof(BackBufferSizeTable[0]);
// The high-definition mode's code: the frame the 2D layouts are drawn for.
inline constexpr uint32_t kHighDefinitionModeCode = 5;

// Time unit of the device-hold limit and the frame interval: milliseconds.
inline constexpr double kTicksPerTimeUnitFactor = 0.001;
// A loader holding the device longer than three frames at 60 Hz lets the
// render thread present in between.
inline constexpr float kDefaultDeviceHoldLimit = 50.0f;
// The far depth: depth clear value and the w of the view test.
inline constexpr float kFarDepth = 1.0f;
// The fixed depth of the render-target set's resolves.
inline constexpr float kResolveClearDepth = 1.0f;

// Index count per primitive for type-15 draws: count = primitives x first +
// second, per primitive type of the graphics library.
struct PrimitiveIndexRule {
  uint32_t perPrimitive;
  uint32_t extra;
};
inline constexpr PrimitiveIndexRule kPrimitiveIndexTable[14] = {
    {0, 0},  // 0: none
    {1, 0},  // 1: point list
    {2, 0},  // 2: line list
    {1, 1},  // 3: line strip
    {3, 0},  // 4: triangle list
    {1, 2},  // 5: triangle fan
    {1, 2},  // 6: triangle strip
    {0, 0},  // 7: none
    {3, 0},  // 8: rectangle list
    {0, 0},  // 9: none
    {0, 0},  // 10: none
    {0, 0},  // 11: none
    {0, 0},  // 12: none
    {4, 0},  // 13: quad list
};

// The renderer's one static worker buffer table: worker 0 draws the first
// ten job groups into buffer 0 and the groups from 20 on into buffer 2,
// worker 1 draws groups 10-19 into buffer 1; buffer 3 gets the rest of the
// block. Sizes in granules of 640 units.
inline constexpr WorkerBufferRow kStaticWorkerBufferTable[] = {
    {0, 0, 0, 16},
    {1, 10, 1, 16},
    {0, 20, 2, 16},
    {0, 93, -1, 0},
};

// Capacity of the resource loader's slot table.
inline constexpr uint32_t kResourceLoaderCapacity = 256;
// Calls a side of the render-side service holds per frame.
inline constexpr uint32_t kServiceCallsPerSide = 32;

// Per-rate constants of the display timing block. The frame step counts
// 60 Hz ticks per frame; constant A is seconds per frame, B the frames per
// second (the 60 Hz tick rate over the frame step: the frame-rate float that
// per-second rates are divided by), C the frames per second relative to 60,
// D the step squared (for accelerations).
struct FrameRateConstants {
  uint32_t rate;
  float frameStep;
  float constantA;
  float constantB;  // taken as is when the rate is halved or restored
  float constantC;
  float constantD;
};
inline constexpr float kRateConstantBNumerator = 60.0f;
inline constexpr FrameRateConstants kFrameRateConstants[4] = {
    {60, 1.0f, 1.0f / 60.0f, 60.0f, 1.0f, 1.0f},
    {50, 1.2f, 1.0f / 50.0f, 50.0f, 50.0f / 60.0f, 1.44f},
    {30, 2.0f, 1.0f / 30.0f, 30.0f, 0.5f, 4.0f},
    {25, 2.4f, 1.0f / 25.0f, 25.0f, 25.0f / 60.0f, 5.76f},
};
// Mode constant: the vertical pixel scale of the 576-line mode, 1 elsewhere.
inline constexpr float kModeConstantPal = 1.2f;
inline constexpr float kModeConstantCommon = 1.0f;

// View camera constants: k halves the field of view; the flip angle is a
// half turn; the defaults give a 60-degree view out to 10,000 units.
inline constexpr float kCameraHalfAngle = 0.5f;
inline constexpr float kCameraOne = 1.0f;
inline constexpr float kCameraZero = 0.0f;
inline constexpr float kCameraMinusOne = -1.0f;
inline constexpr float kCameraPitchLimit = 1.5707964f;
inline constexpr float kCameraFlipAngle = 3.1415927f;
inline constexpr float kCameraDefaultFieldOfView = 1.0471976f;
inline constexpr float kCameraDefaultFar = 10000.0f;
inline constexpr float kCameraAspectWide = 16.0f / 9.0f;     // display selector 0: wide screen
inline constexpr float kCameraAspectStandard = 4.0f / 3.0f;  // display selector 1: 4:3
inline constexpr float kCameraQuadD = 1.0f;
