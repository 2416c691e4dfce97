// Constants of the stage-prop animators ('OBJM'). Values chosen for this
// port; each line says why.
#pragma once

#include <cstdint>

#include "base/blob.h"

// Command positions are 16-bit integers in hundredths of a world unit.
inline constexpr float kObjmPositionScale = 0.01f;
// A duration step of the float-coded commands: two game frames, the same
// as the integer-coded ones (an animation frame lasts two updates).
inline constexpr float kObjmStepLength = 2.0f;
// The angle unit of MatrixFromAngles is the radian.
inline constexpr float kObjmFullTurn = 6.28318530717958647692f;
inline constexpr float kObjmHalfTurn = 3.14159265358979323846f;
// The one animation whose fetches the game counts.
inline constexpr int32_t kObjmCountedAnimation = 12450;
// Jumps followed in one update: a chain longer than this (a loop in the
// data) leaves the frame unrun until the next update.
inline constexpr int32_t kObjmMaxJumps = 16;
// The frame commands.
inline constexpr uint8_t kObjmCmdMoveRoot = 0x7E;
inline constexpr uint8_t kObjmCmdMoveNode = 0x7B;
inline constexpr uint8_t kObjmCmdRetarget = 0x7C;
inline constexpr uint8_t kObjmCmdMoveRootFloat = 0x7D;
inline constexpr uint8_t kObjmLastPoseCode = 0x31;
inline constexpr uint8_t kObjmJumpByte = 1;
inline constexpr uint8_t kObjmJumpWord = 10;

// The node key table: an 8-byte entry per animatable node (key, second
// word), ended by the first entry whose second word is -1. The stage props'
// node names: the root, then up to eleven parts.
struct ObjectNodeKey {
  uint32_t key;
  int32_t second;
};
inline constexpr ObjectNodeKey kObjectNodeKeyTable[] = {{FourCC("root"), 0},
                                                        {FourCC("pt01"), 1},
                                                        {FourCC("pt02"), 2},
                                                        {FourCC("pt03"), 3},
                                                        {FourCC("pt04"), 4},
                                                        {FourCC("pt05"), 5},
                                                        {FourCC("pt06"), 6},
                                                        {FourCC("pt07"), 7},
                                                        {FourCC("pt08"), 8},
                                                        {FourCC("pt09"), 9},
                                                        {FourCC("pt10"), 10},
                                                        {FourCC("pt11"), 11},
                                                        {0, -1}};

// The keyframed channel tasks ('CMOL').
inline constexpr int32_t kCmolChannelCount = 16;
// Key positions are world units already.
inline constexpr float kCmolPositionScale = 1.0f;
// Key angles are 16-bit binary angles (65536 a turn).
inline constexpr float kCmolAngleScale = 6.28318530717958647692f / 65536.0f;
// Key values are 8.8 fixed point (a colour channel of 1.0 is 256).
inline constexpr float kCmolValueScale = 1.0f / 256.0f;
// The forward vector's length.
inline constexpr float kCmolDirection = 1.0f;
// |u.y|, |u.z| within this count as on the x axis.
inline constexpr float kCmolAxisLow = -1.0e-4f;
inline constexpr float kCmolAxisHigh = 1.0e-4f;
inline constexpr float kCmolHalfTurn = 3.14159265358979323846f;
// Command 136's float parameter is hundredths.
inline constexpr float kCmolRenderScale = 0.01f;
// Commands run in one read: a longer chain (jumps in a loop) ends the read.
inline constexpr int32_t kCmolMaxCommands = 64;
// The track codes of the sixteen channels the builder binds.
inline constexpr uint32_t kCmolBindCodes[kCmolChannelCount] = {0,  1,  10, 11, 12, 13, 50, 51,
                                                               52, 53, 54, 55, 56, 57, 58, 59};
