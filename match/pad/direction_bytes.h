// Direction bytes: one byte per stick direction. The highest set bit gives
// the level (0x80.. level 5, 0x40.. 4, 0x20.. 3, 0x10.. 2, 0x08.. 1, below
// 0x08 no direction); the bits below it are the angle, 2^(level + 2) steps
// per turn. An 8-way direction is 1..8 (0 = none), a quarter 1..4.
#pragma once

#include <cstdint>

// The level 0..5 of a direction byte (0 below 0x08).
uint32_t DirectionByteLevel(uint32_t b);
// The direction byte of a stick vector (x, y): level from its length, angle
// from its yaw; 0 below level 1.
uint8_t EncodeStickDirection(float x, float y);
// The 8-way direction of a byte, 0 when it has no direction or its level is
// below `minimum`.
uint32_t DecodeEightWayDirection(uint32_t b, uint32_t minimum);
// Byte 0 / byte 1 of the pad word at `padWord` (byte 0 is its most
// significant), levels 4 and 5 only.
uint32_t DecodeQuarterByteDirection(const uint32_t* padWord);
uint32_t DecodeEightWayByteDirection(const uint32_t* padWord);
// The quarter 1..4 of a level-4 or level-5 byte; 0 for lower levels.
uint32_t DirectionQuarter(uint32_t b);
// Write a level-5 byte at the centre of quarter n (1..4) into byte 0, of
// 8-way direction n (1..8) into byte 1; 0 for n = 0. The other bytes stay.
void EncodeQuarterByte(uint32_t* padWord, uint32_t n);
void EncodeEightWayByte(uint32_t* padWord, uint32_t n);

// The two direction bytes of a pad word.
inline uint32_t PadQuarterByte(uint32_t padWord) { return padWord >> 24; }
inline uint32_t PadEightWayByte(uint32_t padWord) { return (padWord >> 16) & 0xFF; }
inline uint16_t PadButtons(uint32_t padWord) { return uint16_t(padWord & 0xFFFF); }
