// The stage's data collections of track records (banks of frame streams
// keyed by id and two bytes), as the arena code holds them: the stage data
// object of the stage-prop animators (`StageDataHolder`) and the second
// default collection of the keyframed channel tasks (`DefaultCollectionB`;
// the first is the match's `DefaultMotionTable`). Null while absent.
#pragma once

struct MotionTable;

inline const MotionTable* gStageDataHolder = nullptr;
inline const MotionTable* gDefaultCollectionB = nullptr;
