// The match set-up job: the first scene job of the fight sequence, made by
// the sequence's job factory. Its one step creates the match scene's
// services (the 'FADE' and 'CVIB' tasks in the scene's list anchor, the
// scene view object), installs the match job's factory for the game modes
// that fight (1, 6 and 7), and reports itself finished, so the sequence
// part deletes it and starts the match job.
#pragma once

#include "match/motion/sequence_part.h"

class MatchSetupJob final : public SceneJob {
 public:
  // RunMatchSetup, then the finished state.
  int32_t Step() override;

  int32_t state = 0;  // kSceneJobFinished once the set-up ran
};

// RunMatchSetup: answers 1.
int32_t RunMatchSetup(MatchSetupJob* job);

// The fight sequence's job factory: its create operation makes the set-up
// job on the current heap (null when there is no room).
class Sequence6JobFactory final : public SceneJobFactory {
 public:
  SceneJob* Create(int32_t argument) override;
};

// `MatchJobFactory`: its create operation (`CreateMatchJob`) makes the
// match job (the stage load sequence) in the group the factory argument
// names (null when there is no room).
class MatchJobFactory final : public SceneJobFactory {
 public:
  SceneJob* Create(int32_t argument) override;
};

// The scene view object made on the current heap into gSceneViewObject
// (null when there is no room).
void CreateSceneViewObject();
