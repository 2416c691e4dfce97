// The brain of a 'CMIF' task: the per-actor object that holds the situation,
// the profile (the pad driver), the decider, the data cells and the delay
// holder bound to the CMIF data pack, the module (the watcher), a ready word
// and the pass counter; and the decision step the pass runs for it.
#pragma once

#include <cstdint>

class Actor;
struct CmifSituation;
struct CmifProfile;
struct CmifDataCells;
struct CmifDelayHolder;
class CmifDecider;
class CmifModule;

struct CmifBrain {
  CmifSituation* situation = nullptr;
  CmifProfile* profile = nullptr;
  CmifDecider* decider = nullptr;
  CmifDataCells* dataCells = nullptr;
  CmifModule* module = nullptr;
  CmifDelayHolder* delayHolder = nullptr;
  uint32_t ready = 0;
  int32_t passCount = 0;
};

// The parts on the current heap; the decider has one pair per item of the
// content table at hand (its width).
CmifBrain* ConstructCmifBrain(void* memory, Actor* actor, uint32_t heapIndex);
void DestroyCmifBrainParts(CmifBrain* brain);
// An actor whose CMIF side is 0 or 1: the decider binds to that side's
// content and the brain becomes ready.
void CmifBrainMarkReady(CmifBrain* brain);
void CmifBrainBind(CmifBrain* brain);
void CmifBrainUnbind(CmifBrain* brain);
void ResetCmifBrain(CmifBrain* brain);
void SetBrainProfileLevel(CmifBrain* brain, uint32_t level);
CmifDataCells* ConstructCmifDataCells(void* memory);
void DestroyCmifDataCells(CmifDataCells* cells);
CmifDelayHolder* ConstructCmifDelayHolder(void* memory);
void DestroyCmifDelayHolder(CmifDelayHolder* holder);

uint32_t CmifCanEvaluate(const CmifSituation* situation);
int32_t GetCmifStaggerRank(const CmifSituation* situation);
void CmifDecisionStep(CmifBrain* brain);
