// The match set-up job: the first scene job of the fight sequence, made by
// the sequence's job factory. Creating the scene's services and installing
// the match job belong to the match set-up, which is not built yet: until
// then the job keeps running (its step never reports the end), so the
// sequence stays.
#pragma once

#include "match/motion/sequence_part.h"

class MatchSetupJob final : public SceneJob {
 public:
  int32_t Step() override { return 0; }
};

// The fight sequence's job factory: its create operation makes the set-up
// job on the current heap (null when there is no room).
class Sequence6JobFactory final : public SceneJobFactory {
 public:
  SceneJob* Create(int32_t argument) override;
};
