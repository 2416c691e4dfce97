// The match job (`StageLoadSequence`, `ConstructMatchJob`): the scene job
// the fight sequence runs after its set-up job. Least form: a scene job
// that keeps running and remembers its factory argument; its load steps
// belong to the stage's step sequences.
#pragma once

#include <cstdint>

#include "match/motion/sequence_part.h"

class StageLoadSequence : public SceneJob {
 public:
  explicit StageLoadSequence(int32_t argument) : argument(argument) {}
  int32_t Step() override { return 0; }

  int32_t argument;
};
