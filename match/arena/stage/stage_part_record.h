// The per-object record of the stage: keys and flag bytes that the layout
// text sets and that the draw lists, the object tasks and the builders test.
#pragma once

#include <cstdint>

struct StagePartRecord {
  uint16_t keyA;         // l(...) and lg(...): registry key, first variant
  uint16_t keyB;         // le(...): registry key, second variant
  uint16_t objectParam;  // m(...): non-zero gives the object an 'OBJM' task
  uint8_t gateFlags;     // e 0x01, w 0x02, h 0x04, g 0x08
  uint8_t flagsA;        // y 0x01, r 0x02, n 0x04, z 0x08, k 0x10, s 0x20, a 0x40; 0x80 animated
  uint8_t flagsB;        // b 0x01, pe 0x02, pg 0x04, lg 0x10, le 0x20, c 0x40; 0x80 present
  uint8_t flagsC;        // o 0x02, j 0x04, i 0x08, f 0x10, d 0x20, xe 0x40, xg 0x80
  uint8_t flagsD;        // t 0x80
};
