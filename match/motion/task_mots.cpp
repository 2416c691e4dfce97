/*
 * Plays library motions on a skeleton through three weighted channels. Set-up maps the library's
 * joint names to a dense list of local joints, which indexes the poses and joint tables. Each
 * update advances the channels, blends them into poseB and writes poseB to the matrices. poseB
 * lives on between updates: it is the base for the next sampling and the source of the frozen pose
 * when a motion starts with a cross-fade. jointCount stays 0 until set-up succeeds, so an unbound
 * task moves no joint.
 */
#include "match/motion/task_mots.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/math/angles.h"
#include "engine/math/rotation.h"
#include "engine/math/saturating_truncate.h"
#include "match/motion/motion_blend_data.h"
#include "match/motion/motion_pose_sampler.h"
#include "match/motion/quaternion_ops.h"
#include "match/motion/task_atts.h"
#include "match/task_tags.h"
#include "render/models/skeleton_model.h"

TaskMotS::TaskMotS(SkeletonModel* skeletonModel, uint32_t owns) : TaskBase(kTagMotS) {
  for (ChannelBlock& c : channels) InitFloatBlockC(&c);
  InitFloatBlockB(&poseA);
  InitFloatBlockB(&poseB);
  InitFloatBlockB(&poseC);
  ownsEventTask = owns;
  payload = this;
  // Cleared here because SetupTaskMotS can return before it writes this table, as when no library
  // is loaded.
  for (int16_t& l : libraryToLocal) l = -1;
  for (ChannelBlock& c : channels) InitFloatBlockA(&c);
  ResetMotionPose(&poseA);
  ResetMotionPose(&poseB);
  ResetMotionPose(&poseC);
  if (owns != 0) {
    void* block = AllocHeapBlock(uint32_t(sizeof(TaskATTS)), kAllocObject);
    eventTask = block != nullptr ? ConstructTaskATTS(block, this) : nullptr;
  }
  SetupTaskMotS(this, skeletonModel);
}

TaskMotS::~TaskMotS() {
  if (ownsEventTask != 0) {
    if (eventTask != nullptr) DeleteTaskATTS(eventTask, 1);
    eventTask = nullptr;
    ownsEventTask = 0;
  }
  if (jointSkeletonIndex != nullptr) HeapFree(jointSkeletonIndex, kAllocArray);
  jointSkeletonIndex = nullptr;
  if (jointName != nullptr) HeapFree(jointName, kAllocArray);
  jointName = nullptr;
}

void TaskMotS::Visit() { UpdateTaskMotS(this); }

void TaskMotS::Rebind() { SetupTaskMotS(this, skeleton); }

TaskMotS* ConstructTaskMotS(void* memory, SkeletonModel* skeleton, uint32_t ownsEventTask) {
  return memory != nullptr ? new (memory) TaskMotS(skeleton, ownsEventTask) : nullptr;
}

void RebindTaskMotS(TaskMotS* task) {
  if (task != nullptr) task->Rebind();
}

// Rest angles become quaternions for both poses, but rest positions go only into `rest`.
// ApplyMotSPose adds a set blended position to the rest one, so seeding it into `blended` too
// would count it twice. A joint without a bone keeps its old entries.
void SeedRestPoseBlocks(SkeletonModel* s, const int16_t* jointSkeletonIndex, int32_t jointCount,
                        PoseBlock* rest, PoseBlock* blended) {
  if (s == nullptr) return;
  if (s->localMatrices != nullptr) {
    for (int32_t j = 0; j < s->BoneCount(); ++j)
      if (const SkeletonBone* r = s->GetBone(j))
        MatrixFromRotationAndPosition(&s->localMatrices[j], r->position, r->rotation);
  }
  for (int32_t i = 0; i < jointCount; ++i) {
    const SkeletonBone* r = s->GetBone(jointSkeletonIndex[i]);
    if (r == nullptr) continue;
    Vector4 q;
    FloatKernelD(&q, r->rotation.x, r->rotation.y, r->rotation.z);
    blended->rotation[i] = q;
    rest->rotation[i] = q;
    rest->position[i] = r->position;
  }
}

void SeedRestPoseMotS(TaskMotS* task) {
  SeedRestPoseBlocks(task->skeleton, task->jointSkeletonIndex, task->jointCount, &task->poseA, &task->poseB);
}

// Local joints are numbered in library order without gaps. With library names Hips, Tail, Spine
// and a skeleton holding Spine as bone 0 and Hips as bone 1, libraryToLocal starts 0, -1, 1 and
// jointSkeletonIndex is 1, 0.
void SetupTaskMotS(TaskMotS* task, SkeletonModel* skeleton) {
  if (task == nullptr) return;
  task->skeleton = skeleton;
  task->jointCount = 0;
  task->eventChannel = 0;
  task->library = gPackedRecordTables;
  const PackedRecordTables* library = task->library;
  if (library == nullptr || LibraryNamesLoaded(library) == 0) return;
  int16_t scratchIndex[kLibraryJointNames];
  char scratchName[kLibraryJointNames][16];
  int32_t n = 0;
  for (uint32_t k = 0; k < kLibraryJointNames; ++k) {
    // The extra zero byte ends a name that fills all 16 bytes. The jointName copies lack it, so
    // reads of them need a limit of 16.
    char name[17] = {};
    std::memcpy(name, LibraryJointName(library, k), 16);
    // A pose holds 128 joints: names past that stay unbound.
    const int16_t j =
        skeleton != nullptr && n < kPoseEntries ? int16_t(skeleton->FindBoneByName(name)) : int16_t(-1);
    if (j == -1) {
      task->libraryToLocal[k] = -1;
      continue;
    }
    task->libraryToLocal[k] = int16_t(n);
    scratchIndex[n] = j;
    std::memcpy(scratchName[n], name, 16);
    n += 1;
  }
  task->jointCount = n;
  if (n == 0) return;
  if (task->jointSkeletonIndex != nullptr) HeapFree(task->jointSkeletonIndex, kAllocArray);
  task->jointSkeletonIndex = nullptr;
  if (task->jointName != nullptr) HeapFree(task->jointName, kAllocArray);
  task->jointName = nullptr;
  task->jointSkeletonIndex = static_cast<int16_t*>(AllocHeapBlock(uint32_t(n) * 2, kAllocArray));
  task->jointName = static_cast<char(*)[16]>(AllocHeapBlock(uint32_t(n) * 16, kAllocArray));
  if (task->jointSkeletonIndex == nullptr || task->jointName == nullptr) {
    // No room for the tables: the task stays unbound.
    EngineLog().warn("MotS: no room for the joint tables of {} joints; the task stays unbound", n);
    // One allocation may have succeeded alone, so each is checked and freed separately.
    if (task->jointSkeletonIndex != nullptr) HeapFree(task->jointSkeletonIndex, kAllocArray);
    if (task->jointName != nullptr) HeapFree(task->jointName, kAllocArray);
    task->jointSkeletonIndex = nullptr;
    task->jointName = nullptr;
    task->jointCount = 0;
    return;
  }
  std::memcpy(task->jointSkeletonIndex, scratchIndex, size_t(n) * 2);
  std::memcpy(task->jointName, scratchName, size_t(n) * 16);
  SizeBoundPoses(&task->poseA, &task->poseB, &task->poseC, n);
  SeedRestPoseMotS(task);
  for (ChannelBlock& c : task->channels) InitFloatBlockA(&c);
  task->channels[0].weight.value = kBlendOne;
  task->channels[0].weight.rate = kBlendZero;
}

void SampleMotionPose(const TaskMotS* owner, const ChannelBlock& channel, PoseBlock* pose) {
  if (owner != nullptr) SampleMotionPose(owner->libraryToLocal, channel, pose);
}

void UpdateTaskMotS(TaskMotS* task) {
  if (task == nullptr) return;
  AdvanceMotSChannels(task);
  BlendMotSPose(task);
  ApplyMotSPose(task);
  if (task->skeleton != nullptr) task->skeleton->PostPoseUpdate();
}

void AdvanceMotSChannels(TaskMotS* task) {
  // All active channels are latched first, because the event dispatch reads frame and prevFrame.
  // Channels advance only after the events of that window have gone out.
  for (ChannelBlock& c : task->channels) {
    if (c.weight.value > kMinWeight) LatchChannelFrame(&c);
  }
  // An event channel outside 0..2 dispatches nothing.
  if (task->eventChannel >= 0 && task->eventChannel < kMotsChannels)
    DispatchMotSEvents(task, &task->channels[task->eventChannel]);
  for (ChannelBlock& c : task->channels) {
    // A frozen channel has no motion to advance, but its weight still steps below, which moves the
    // cross-fade along.
    if (c.state != kChannelFrozenPose && c.weight.value > kMinWeight) {
      if (AdvanceChannel(&c, gPackedRecordTables) != 0) {
        FreezeEndedChannel(&c, &task->poseB, &task->poseC, &task->channels[kMotsCrossFadeChannel],
                           task->jointCount);
      }
    }
    LevelFaderStep(&c.weight);
  }
}

// Active channels are gathered in channel order, then folded into poseB. A single one is copied
// whole whatever its weight; with none, poseB keeps the last pose.
void BlendMotSPose(TaskMotS* task) {
  PoseBlock scratch[kMotsChannels];
  for (PoseBlock& s : scratch) std::memset(static_cast<void*>(&s), 0, sizeof(PoseBlock));
  const int32_t n = task->jointCount < kPoseEntries ? task->jointCount : kPoseEntries;
  PoseBlock* collected[kMotsChannels];
  const ChannelBlock* channelOf[kMotsChannels];
  int32_t k = 0;
  for (const ChannelBlock& c : task->channels) {
    if (c.weight.value < kMinWeight) continue;
    PoseBlock& s = scratch[k];
    // Starting from the last blended pose lets entries the sampler does not write hold their
    // value. The copy also keeps the inputs apart from poseB, which the fold below overwrites.
    CopyMotionPose(&s, &task->poseB, n);
    if (c.state == kChannelFrozenPose) {
      CopyMotionPose(&s, &task->poseC, n);
    } else {
      SampleMotionPose(task, c, &s);
    }
    s.weight = c.weight;
    collected[k] = &s;
    channelOf[k] = &c;
    k += 1;
  }
  if (k == 1) {
    CopyMotionPose(&task->poseB, collected[0], n);
  } else if (k >= 2) {
    // Each later channel is blended with the result so far, its own weight being the factor; the
    // first one's weight is not read. Weights 1, 0.5 and 0.25 give two rounds: channels 0 and 1
    // with t 0.5 into poseB, then poseB and channel 2 with t 0.25.
    for (int32_t i = 0; i <= k - 2; ++i) {
      const PoseBlock* a = i == 0 ? collected[0] : &task->poseB;
      const PoseBlock* b = collected[i + 1];
      const float t = channelOf[i + 1]->weight.value;
      for (int32_t j = 0; j < n; ++j) {
        if (PoseEntrySet(a->position[j])) {
          Vec4Lerp(&task->poseB.position[j], b->position[j], a->position[j], t);
        } else if (PoseEntrySet(b->position[j])) {
          task->poseB.position[j] = b->position[j];
        }
        if (PoseEntrySet(a->rotation[j])) {
          FloatKernelJ(&task->poseB.rotation[j], a->rotation[j], b->rotation[j], t);
        } else if (PoseEntrySet(b->rotation[j])) {
          task->poseB.rotation[j] = b->rotation[j];
        }
      }
    }
  }
}

void ApplyMotSPose(TaskMotS* task) {
  SkeletonModel* s = task->skeleton;
  if (s == nullptr) return;
  const int32_t bones = s->BoneCount();
  for (int32_t i = 0; i < task->jointCount && i < kPoseEntries; ++i) {
    const int32_t j = task->jointSkeletonIndex[i];
    Matrix4* m = &s->rootMatrix;
    if (j != -1) {
      if (s->localMatrices == nullptr || j < 0 || j >= bones) continue;
      m = &s->localMatrices[j];
    }
    if (PoseEntrySet(task->poseB.rotation[i])) FloatKernelI(task->poseB.rotation[i], m);
    Vector4 v;
    if (PoseEntrySet(task->poseB.position[i])) {
      v = task->poseB.position[i];
      // Joint 0 holds an absolute position, the others an offset from rest: rest y 0.5 and blended
      // y 0.02 give 0.52.
      if (i != 0) {
        v.x += task->poseA.position[i].x;
        v.y += task->poseA.position[i].y;
        v.z += task->poseA.position[i].z;
      }
      v.w = kBlendOne;
    } else {
      v = task->poseA.position[i];
    }
    // Written after FloatKernelI, so the translation row stands whatever that call leaves in it.
    m->at(3, 0) = v.x;
    m->at(3, 1) = v.y;
    m->at(3, 2) = v.z;
    m->at(3, 3) = v.w;
  }
}

namespace {

// Must run before the new motion is written to its channel. It freezes the last blended pose into
// poseC and shows it on channel 2, starting at full weight. The copy from channel 0 brings that
// channel's weight and state along, hence the overwrites after it.
void CrossFade(TaskMotS* task) {
  ChannelBlock& fade = task->channels[kMotsCrossFadeChannel];
  CopyChannelBlock(&fade, &task->channels[0]);
  fade.weight.value = kBlendOne;
  fade.weight.rate = kCrossFadeRate;
  fade.state = kChannelFrozenPose;
  CopyMotionPose(&task->poseC, &task->poseB, task->jointCount);
}

// Ids are cut to their field widths: 65636 would become 100. Position, frame and prevFrame all
// take t, so a start part-way does not count the earlier frames as passed. StartMotSMotion
// overrides loopFrame afterwards.
void ChannelStart(ChannelBlock* c, uint32_t id, uint32_t bank, uint32_t variant, float t) {
  c->motionId = uint16_t(id);
  c->motionBank = uint8_t(bank);
  c->motionVariant = uint8_t(variant);
  c->weight.value = kBlendOne;
  c->weight.rate = kBlendZero;
  c->loopFrame = 1;
  c->position = t;
  c->auxA = 0;
  c->frame = t;
  c->fade = 0;
  c->prevFrame = t;
  c->endMark = 0;
}

// Dispatches a block of n bytes to the 'ATTS' task; false when it asked to
// stop.
bool DispatchBlock(TaskMotS* task, const uint8_t* p, int32_t n, const uint8_t* eventLength) {
  while (n > 0) {
    const uint8_t len = eventLength[*p];
    // A zero length could not move p and would loop forever. It ends the block without counting as
    // a stop.
    if (len == 0) return true;
    // A command longer than what is left of the block ends the block.
    if (int32_t(len) > n) return true;
    // Types from kFirstUndeliveredEvent up are stepped over unsent, as is every event when there
    // is no 'ATTS' task.
    if (*p < kFirstUndeliveredEvent && task->eventTask != nullptr) {
      if (task->eventTask->ProcessRecordStream(n, p, eventLength, -1) == 0) return false;
    }
    n -= len;
    p += len;
  }
  return true;
}

int32_t KeyOf(float frame) { return TruncateSaturating(std::fma(frame, kKeyRateFactor, kFrameBias)); }

}  // namespace

void StartMotSMotion(TaskMotS* task, uint32_t id, uint32_t bank, uint32_t variant, uint32_t loop, float t) {
  if (task == nullptr) return;
  CrossFade(task);
  ChannelBlock& c = task->channels[0];
  ChannelStart(&c, id, bank, variant, t);
  c.loopFrame = loop != 0 ? 1 : -1;
  c.defaultFade = kDefaultChannelFade;
}

void ResetMotSMotion(TaskMotS* task, uint32_t id, uint32_t bank, uint32_t variant, uint32_t loop, float t) {
  if (task == nullptr) return;
  StartMotSMotion(task, id, bank, variant, loop, t);
  // Start events go out at once, not with the next update, and for channel 0 whatever eventChannel
  // is.
  RunMotSStartEvents(task, &task->channels[0]);
}

void PlayMotSChannelMotion(TaskMotS* task, int32_t channel, uint32_t id, uint32_t bank, uint32_t variant,
                           float t) {
  if (task == nullptr || channel < 0 || channel >= kMotsChannels) return;
  CrossFade(task);
  ChannelStart(&task->channels[channel], id, bank, variant, t);
}

void SetMotSChannelMotion(TaskMotS* task, int32_t channel, uint32_t id, uint32_t bank, uint32_t variant,
                          float t) {
  if (task == nullptr || channel < 0 || channel >= kMotsChannels) return;
  ChannelStart(&task->channels[channel], id, bank, variant, t);
}

int32_t DispatchMotSEvents(TaskMotS* task, ChannelBlock* c) {
  const int32_t cur = KeyOf(c->frame);
  // A negative prevFrame gives -1 instead of its truncated key. Truncation toward zero could turn
  // a small negative value into key 0, which would equal cur at the start and send nothing.
  const int32_t prev = c->prevFrame < kBlendZero ? -1 : KeyOf(c->prevFrame);
  if (cur == prev) return 1;
  // The library is looked up only for a track that has events.
  ForEachTimedMotionEvent(c, prev, cur, [&](const uint8_t* p, int32_t length) -> bool {
    return DispatchBlock(task, p, length, LibraryEventLength(gPackedRecordTables));
  });
  return 1;
}

int32_t RunMotSStartEvents(TaskMotS* task, ChannelBlock* c) {
  MotionEventTrack track;
  if (!FindMotionEventTrack(c, &track) || track.startLength == 0) return 1;
  // A stop asked for by the 'ATTS' task ends the start events but is not reported to the caller.
  DispatchBlock(task, track.data, int32_t(track.startLength), LibraryEventLength(gPackedRecordTables));
  return 1;
}
