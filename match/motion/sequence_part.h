// The sequence part (`SequencePartsHolder`): the small object through which
// a top-level sequence runs its scene jobs one after the other. The sequence
// gives it a job factory; the part asks the factory for the job, steps the
// job every frame, deletes it when it reports it is done (state 4), and then
// starts a factory that was installed meanwhile. The current part is
// published in CurrentSequencePart, through which sequences forward calls
// to the running job.
#pragma once

#include <cstdint>

// A scene job: its step answers a state (4 = finished); a query whose
// answer the part compares with parameter word 2 (MatchAnswer); three
// operations the sequences forward to it in phase order.
class SceneJob {
 public:
  virtual ~SceneJob() = default;
  virtual int32_t MatchAnswer() { return -1; }
  virtual int32_t Step() = 0;
  virtual void ForwardedA() {}
  virtual void ForwardedB() {}
  virtual void ForwardedC() {}
};

// A job factory: its create operation makes the job (null when it cannot).
class SceneJobFactory {
 public:
  virtual ~SceneJobFactory() = default;
  virtual SceneJob* Create(int32_t argument) = 0;
};

// A scene job's state word: not finished yet, or finished.
inline constexpr int32_t kSceneJobPending = 0;
inline constexpr int32_t kSceneJobFinished = 4;

// Four parameter words: word 0 the factory's argument, words 2 and 3 drive
// the completion flags, word 1 is kept.
struct SequencePartParams {
  int32_t words[4];
};
// {0, -1, -1, 1}.
void InitSequenceParts(SequencePartParams* params);

class SequencePart {
 public:
  // ConstructSequencePart: runs ConstructSequencePartCore on itself (no
  // job, no factory, the factory argument and the parameters, both flags 0,
  // published in CurrentSequencePart).
  explicit SequencePart(const SequencePartParams& params);
  // DestroySequencePartCore: clears CurrentSequencePart (when it is this
  // part), deletes a running job and a pending factory.
  virtual ~SequencePart();
  // The start operation (`UpdateSceneJobFlags` over `StartSceneJob`).
  virtual void Start();

  SequencePart(const SequencePart&) = delete;
  SequencePart& operator=(const SequencePart&) = delete;

  SceneJob* job = nullptr;
  SceneJobFactory* factory = nullptr;
  int32_t factoryArgument;
  SequencePartParams params;
  uint32_t flagStarted = 0;
  uint32_t flagMatched = 0;
};

// Null when no part exists.
extern SequencePart* CurrentSequencePart;

SequencePart* ConstructSequencePart(void* storage, const SequencePartParams& params);
// The constructor's two steps, one class here (the part base and the part
// core are not separate classes): the base step empties the job and the
// factory and takes word 0 as the factory argument; the core step runs the
// base step, then takes the four words, clears both flags and publishes the
// part in CurrentSequencePart. Both answer the part (null for null). Run
// again on a part that still holds a job or a factory, they delete those
// first rather than lose them.
SequencePart* ConstructSequencePartBase(SequencePart* part, const SequencePartParams& params);
SequencePart* ConstructSequencePartCore(SequencePart* part, const SequencePartParams& params);
// Deleting destructor; bit 0 frees the block. DeleteSequencePartCore is the
// same operation (one class).
SequencePart* DeleteSequencePart(SequencePart* part, uint32_t flags);
SequencePart* DeleteSequencePartCore(SequencePart* part, uint32_t flags);
// The part's pending factory := factory (`SetPendingFactory` on a part); nothing
// for null.
inline void SetPendingFactory(SequencePart* part, SceneJobFactory* factory) {
  if (part != nullptr) part->factory = factory;
}
// Once per frame: steps the job, and at state 4 goes on with
// SceneJobResumeEntry.
void SequencePartsStep(SequencePart* part);
// The step from the deletion of a finished job on: the job (when there is
// one) is deleted, then a pending factory is started. Nothing for null.
void SceneJobResumeEntry(SequencePart* part);
// 1 when the part has neither a job nor a pending factory (also for null).
int32_t IsSequencePartIdle(const SequencePart* part);
// The job from the factory (freed afterwards); the caller knows one is
// pending.
void StartSceneJob(SequencePart* part);
// The job's slot-6 answer, -1 without a job.
int32_t QuerySceneJobMatchAnswer(const SequencePart* part);
// The three forwarders into the running job (nothing without one).
void CallHeldObjectSlotB(SequencePart* part);
void CallHeldObjectSlot(SequencePart* part);
void CallHeldObjectSlotC(SequencePart* part);
