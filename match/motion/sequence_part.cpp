/*
 * Runs scene jobs one at a time through a part that holds at most one job and one pending factory.
 * SequencePartsStep drives it: a finished job is deleted by SceneJobResumeEntry, which then calls
 * Start to turn the pending factory into the next job. The part owns both objects and deletes
 * whatever is left when it is destroyed.
 */
#include "match/motion/sequence_part.h"

#include <new>

#include "engine/core/heap_object.h"

SequencePart* CurrentSequencePart = nullptr;

void InitSequenceParts(SequencePartParams* params) {
  if (params == nullptr) return;
  params->words[0] = 0;
  params->words[1] = -1;
  params->words[2] = -1;
  params->words[3] = 1;
}

SequencePart::SequencePart(const SequencePartParams& p) : factoryArgument(p.words[0]), params(p) {
  ConstructSequencePartCore(this, p);
}

SequencePart* ConstructSequencePartBase(SequencePart* part, const SequencePartParams& params) {
  if (part == nullptr) return nullptr;
  DeleteHeapObjectAndClear(part->job);
  DeleteHeapObjectAndClear(part->factory);
  part->factoryArgument = params.words[0];
  return part;
}

SequencePart* ConstructSequencePartCore(SequencePart* part, const SequencePartParams& params) {
  if (ConstructSequencePartBase(part, params) == nullptr) return nullptr;
  part->params = params;
  part->flagStarted = 0;
  part->flagMatched = 0;
  CurrentSequencePart = part;
  return part;
}

SequencePart::~SequencePart() {
  // If another part was constructed later, the pointer already names that one and must stay.
  if (CurrentSequencePart == this) CurrentSequencePart = nullptr;
  DeleteHeapObjectAndClear(job);
  DeleteHeapObjectAndClear(factory);
}

void SequencePart::Start() {
  StartSceneJob(this);
  // The first start only sets flagStarted; later ones compare the new job's answer. With the
  // defaults from InitSequenceParts, word 2 is -1, so a second job that keeps the base MatchAnswer
  // of -1 sets flagMatched.
  if (params.words[3] != 0) {
    if (flagStarted == 0) {
      flagStarted = 1;
    } else if (QuerySceneJobMatchAnswer(this) == params.words[2]) {
      flagMatched = 1;
    }
  }
}

SequencePart* ConstructSequencePart(void* storage, const SequencePartParams& params) {
  return storage != nullptr ? new (storage) SequencePart(params) : nullptr;
}

SequencePart* DeleteSequencePart(SequencePart* part, uint32_t flags) { return DeleteHeapObject(part, flags); }
SequencePart* DeleteSequencePartCore(SequencePart* part, uint32_t flags) {
  return DeleteSequencePart(part, flags);
}

void StartSceneJob(SequencePart* part) {
  if (part == nullptr || part->factory == nullptr) return;
  // The job slot is overwritten, so it must be empty by now; SceneJobResumeEntry deletes the old
  // job before it calls Start.
  part->job = part->factory->Create(part->factoryArgument);
  DeleteHeapObject(part->factory, 1);
  part->factory = nullptr;
}

void SequencePartsStep(SequencePart* part) {
  if (part == nullptr) return;
  // Without a job the step falls through, which is how the first factory gets started. A job
  // created here has its own first step on the next call.
  if (part->job != nullptr && part->job->Step() != kSceneJobFinished) return;
  SceneJobResumeEntry(part);
}

void SceneJobResumeEntry(SequencePart* part) {
  if (part == nullptr) return;
  DeleteHeapObjectAndClear(part->job);
  if (part->factory != nullptr) part->Start();
}

int32_t IsSequencePartIdle(const SequencePart* part) {
  return part == nullptr || (part->job == nullptr && part->factory == nullptr) ? 1 : 0;
}

int32_t QuerySceneJobMatchAnswer(const SequencePart* part) {
  return part != nullptr && part->job != nullptr ? part->job->MatchAnswer() : -1;
}

void CallHeldObjectSlotB(SequencePart* part) {
  if (part != nullptr && part->job != nullptr) part->job->ForwardedA();
}
void CallHeldObjectSlot(SequencePart* part) {
  if (part != nullptr && part->job != nullptr) part->job->ForwardedB();
}
void CallHeldObjectSlotC(SequencePart* part) {
  if (part != nullptr && part->job != nullptr) part->job->ForwardedC();
}
