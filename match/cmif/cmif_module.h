// The brain's module part (the watcher): a polymorphic object built over the
// actor's profile that, while the situation has no target, counts down and
// retargets the nearest eligible actor when the actor is flagged; and the
// two-word clear several subsystems share.
#pragma once

#include <cstdint>

struct CmifProfile;
struct CmifSituation;

class CmifModuleBase {
 public:
  // ConstructCmifModuleBase: `source` and copies of its first and third
  // words (the profile's situation and input record).
  explicit CmifModuleBase(CmifProfile* source);
  // DestroyCmifModuleBase: the base owns nothing.
  virtual ~CmifModuleBase() = default;
  // The derived classes' reset and tick; nothing in the base.
  virtual void Reset() {}
  virtual void Tick() {}

  void* sourceThird;
  CmifSituation* sourceFirst;
  CmifProfile* source;
};
// Deleting destructor: bit 0 of flags frees the block.
CmifModuleBase* DeleteCmifModuleBase(CmifModuleBase* module, uint32_t flags);

class CmifModuleCounter {
 public:
  explicit CmifModuleCounter(CmifSituation* situation) : situation(situation) {}
  virtual ~CmifModuleCounter() = default;
  // When the actor's word A or B is set: CmifPickTarget.
  virtual void RetargetIfActorFlagged();

  CmifSituation* situation;
  int32_t count = 0;
  int32_t targetIndex = 0;
};

class CmifModule : public CmifModuleBase {
 public:
  // ConstructCmifModule: the base, then a counter for the situation.
  explicit CmifModule(CmifProfile* profile);
  // DeleteCmifModule's body: frees the counter.
  ~CmifModule() override;
  // ResetCmifModuleCounter.
  void Reset() override;
  // CmifModuleTick.
  void Tick() override;
  // RebuildCmifModule: frees the counter and makes a new one.
  virtual void Rebuild();

  CmifModuleCounter* counter = nullptr;
};

CmifModule* DeleteCmifModule(CmifModule* module, uint32_t flags);
CmifModuleCounter* NewCmifModuleCounter(CmifSituation* situation);
void ResetCmifModuleCounter(CmifModule* module);
void CmifModuleTick(CmifModule* module);
void RebuildCmifModule(CmifModule* module);
void RetargetIfActorFlagged(CmifModuleCounter* counter);
// The nearest eligible actor becomes the opponent and the target; the
// countdown restarts at 60 frames. 1 when a target was found.
uint32_t CmifPickTarget(CmifModuleCounter* counter);

// Both words of the pair := 0.
void ClearWordPair(uint32_t* pair);
