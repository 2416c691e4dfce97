// Pad input sampling: the packed pad word of one input device, read
// through the device's button and axis queries (the device registry's entry
// of the key, engine/indexed_registry.h).
#pragma once

#include <cstdint>

// Sampling flags: bit 0 crosses the assignment of buttons 0..3 and mirrors
// the sticks; bit 1 crosses the face and shoulder buttons.
inline constexpr uint32_t kSampleCrossFace = 1;
inline constexpr uint32_t kSampleCrossShoulders = 2;

// `SamplePadInput`: clears the word at `out` and rebuilds it from the
// registry's device `key`: 16 button bits, direction byte 1 from stick A
// (axes 0x10..0x13) and byte 0 from stick B (0x14..0x17). Bit 15 is device
// button 15 (14 crossed), or, while the root part's mode word is set, any
// of the device buttons 4..15. The pad mask word -2 clears bits 0..13.
// A key naming no device leaves the word 0. Answers 1.
int32_t SamplePadInput(uint32_t* out, uint32_t key, uint32_t flags);
int32_t SamplePadInputPlain(uint32_t* out, uint32_t key);
