// Values of the pad code that live in the game's data image: the direction
// byte encoding, the stick geometry, the pad command table and the stick
// speed table. Each value is chosen here with a one-line reason; the code
// reads them only through these names.
#pragma once

#include <array>
#include <cstdint>
#include <numbers>

namespace pad_data {

// Direction bytes (the stick encoder).
inline constexpr float kStickFill = 0.0f;    // C0: the coordinates the stick does not set
inline constexpr float kStickFourth = 1.0f;  // C1: the fourth component of a point
inline constexpr float kLevelScale = 5.5f;   // full tilt (length 1) reaches level 5 with room for wear
inline constexpr float kFullTurn = 2.0f * std::numbers::pi_v<float>;  // radians per turn
inline constexpr float kHalfTurn = std::numbers::pi_v<float>;         // upper wrap bound
inline constexpr float kLowerBound = -std::numbers::pi_v<float>;      // lower wrap bound
inline constexpr float kAngleOffset = kFullTurn;                      // keeps the steps positive
inline constexpr float kStepFactor = 4096.0f / kFullTurn;             // 4096 steps per turn

// Stick geometry.
inline constexpr float kAngleTo12Bit = 4096.0f / kFullTurn;    // an angle in 4096ths of a turn
inline constexpr float kBinaryToAngle = kFullTurn / 65536.0f;  // a 16-bit binary angle in radians
inline constexpr float kSectorOffset = kFullTurn / 16.0f;      // half a sector: rounds to the nearest
inline constexpr float kLevelSpeed = 0.2f;                     // level 5 moves at speed 1
inline constexpr float kMirrorFactor = -1.0f;                  // mirrors a stick axis
// The vector a stick direction turns: (p, p, q, r), pointing along -z.
inline constexpr float kReferenceP = 0.0f;
inline constexpr float kReferenceQ = kMirrorFactor;
inline constexpr float kReferenceR = 1.0f;
inline constexpr float kDefaultSpeed = kReferenceP;  // the speed factor while command 51 is not held
// One speed per direction-byte level 0..5: proportional to the tilt.
inline constexpr std::array<float, 6> kStickSpeedTable = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};

// The pad command table: two condition codes per command id 0..53 (0xFF
// ends an entry; a first byte 0xFF makes the entry an alias of the entry
// named by its second byte). Codes 0..15 are button bits, 25 "no stick",
// 40/41 a tilt of direction byte 0/1, 42 any of the D-pad bits 0..3.
inline constexpr uint32_t kPadCommandCount = 54;
inline constexpr uint8_t kEnd = 0xFF;
// Pad bits 0..3 are the D-pad, 4..7 the face buttons, 8 start and 9 back
// (the sampling's device buttons). The stick-forward and stick-up variants
// add a tilt of the movement stick (code 41); 42 and 51 are the buttons that
// hold a stance; 52 the other face button; 53 aliases 0.
inline constexpr std::array<uint8_t, 2 * kPadCommandCount> kPadCommandTable = {
    0,    kEnd, 1,  kEnd, 2, kEnd, 3, kEnd,  // 0-3: the D-pad
    4,    kEnd, 5,  kEnd, 6, kEnd, 7, kEnd,  // 4-7: the face buttons
    0,    kEnd, 1,  kEnd, 2, kEnd, 3, kEnd,  // 8-11: the engagement's part commands
    42,   kEnd, 8,  kEnd,                    // 12: any D-pad bit; 13: start
    0,    kEnd, 1,  kEnd, 0, 41,   1, 41,    // 14-17
    0,    41,   1,  41,   2, kEnd, 3, kEnd,  // 18-21
    2,    41,   3,  41,   2, 41,   3, 41,    // 22-25
    0,    kEnd, 1,  kEnd, 0, 41,   1, 41,    // 26-29
    0,    41,   1,  41,   2, kEnd, 3, kEnd,  // 30-33
    2,    41,   3,  41,   2, 41,   3, 41,    // 34-37
    0,    kEnd, 1,  kEnd, 2, kEnd, 3, kEnd,  // 38-41: with command 42 held
    4,    kEnd, 12, kEnd, 6, kEnd,           // 42-44: 43 the left trigger
    0,    kEnd, 1,  kEnd, 2, kEnd, 3, kEnd,  // 45-48: the D-pad, for the pad-driven tasks
    9,    kEnd, 25, kEnd,                    // 49: back; 50: no stick
    7,    kEnd, 6,  kEnd,                    // 51, 52: the stance buttons
    kEnd, 0,                                 // 53: alias of 0
};

// The command ids the code asks for by name (the entries above).
// Pad bit 4, the button the computer control's punch presses too.
inline constexpr uint32_t kPadCommandPunch = 4;
// Held, it lets commands 38..41 through (with neither side state word 3).
inline constexpr uint32_t kPadCommandModifier = 42;
// Held, the navigator's hold state puts the fighter on the hold motions (its
// guard). Pad bit 12, the left trigger: the button the computer control's
// held moves hold (50 to 54, the button set 30), so both fighters can guard.
inline constexpr uint32_t kPadCommandHold = 43;
// Pad bits 0..3, the D-pad's up, right, down and left (the sampling's device
// buttons 0..3): the navigator's reaction rows throw a move per direction.
inline constexpr uint32_t kPadCommandDpadUp = 45;
inline constexpr uint32_t kPadCommandDpadRight = 46;
inline constexpr uint32_t kPadCommandDpadDown = 47;
inline constexpr uint32_t kPadCommandDpadLeft = 48;
// Held, the stick walks the fighter in its stance (the locomotion state) and
// the condition does not regenerate (ChpRegenerate); released, the stick
// only steers.
inline constexpr uint32_t kPadCommandStance = 51;

// Game statics byte of the configuration of input slot k: 640 + k (given).
inline constexpr int32_t kInputConfigStaticsByte = 640;
// The countdown the latch restarts at (given).
inline constexpr uint8_t kLatchHoldFrames = 16;
// The minimum direction level a new pad task decodes its stick at (given).
inline constexpr uint32_t kMinimumDirectionLevel = 4;

}  // namespace pad_data
