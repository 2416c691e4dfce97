// The front end's input object (`NamedParamBlock`). Least form: the button
// word a camera rig reads, the feedback mask, and the two forwarded
// operations (counted here).
#pragma once

#include <cstdint>

class NamedParamBlock {
 public:
  NamedParamBlock(uint32_t kind, uint32_t rootWord) : kind(kind), rootWord(rootWord) {}
  virtual ~NamedParamBlock() = default;
  virtual int32_t ForwardA(int32_t argument) {
    ++callsA;
    return argument;
  }
  virtual int32_t ForwardB(int32_t argument) {
    ++callsB;
    return argument;
  }

  uint32_t kind;
  uint32_t rootWord;
  uint32_t buttons = 0;
  uint32_t feedbackMask = 0xff003f;
  int callsA = 0;
  int callsB = 0;
};
