/*
 * Plays motions on an actor's skeleton through weighted channels. Setup binds library joint names
 * to bones and gives each bound one a local joint number, the index into the joint tables and
 * poses. Starting a motion puts it on channel 0 and freezes the pose shown so far, which then
 * fades. Each update dispatches events, advances the channels, samples and blends them into poseB,
 * writes poseB to the bones and ends with placement and IK. poseA keeps the rest pose and poseC
 * the frozen one.
 */
#include "match/motion/task_lmog.h"

#include <cmath>
#include <cstring>
#include <new>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/table_a.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "engine/math/saturating_truncate.h"
#include "match/actors/actor.h"
#include "match/events/task_s4at.h"
#include "match/fighter/action_predicates.h"
#include "match/ik/task_ikte.h"
#include "match/motion/float_kernels.h"
#include "match/motion/motion_pose_sampler.h"
#include "match/motion/quaternion_ops.h"
#include "match/motion/task_mots.h"
#include "match/task_tags.h"
#include "render/models/skeleton_model.h"

namespace {

// Offsets of the motion parameter entry (TableA) that the windows read.
constexpr uint32_t kFlagFrameAt = 42;
constexpr uint32_t kClearFrameAt = 44;
constexpr uint32_t kFlagBytesAt = 54;
constexpr uint32_t kGuardOnAt = 76;
constexpr uint32_t kGuardOffAt = 78;
// Motion header byte: non-zero for a root-motion motion.
constexpr uint32_t kRootMotionFlagAt = 11;

void* AllocJointArray(uint32_t bytes) { return AllocHeapBlock(bytes, kAllocArray); }

SkeletonModel* ActorSkeleton(Actor* actor) { return actor != nullptr ? actor->skeletonModel : nullptr; }

}  // namespace

TasklMoG::TasklMoG(Actor* actor, TaskS4AT* s4atTask) : TaskBase(kTaglMoG), actor(actor), s4atTask(s4atTask) {
  for (ChannelBlock& c : channels) InitFloatBlockC(&c);
  for (BlendLayer& l : layers) ConstructFaderSlot(&l);
  layerCount = 0;
  rootScaleA = kBlendOne;
  rootScaleB = kKeyRateFactor;
  InitFloatBlockB(&poseA);
  InitFloatBlockB(&poseB);
  InitFloatBlockB(&poseC);
  payload = this;
  for (int16_t& l : libraryToLocal) l = -1;
  for (int32_t& s : slotSkeletonJoint) s = -1;
  for (int32_t& s : slotLocalJoint) s = -1;
  for (int32_t c = 0; c < kLmogChannels; ++c) {
    InitFloatBlockA(&channels[c]);
    channelPoseSlot[c] = c;
  }
  for (BlendLayer& l : layers) FaderSlotReset(&l);
  layerCount = 0;
  rootPosition = {kBlendZero, kBlendZero, kBlendZero, kBlendOne};
  ResetMotionPose(&poseA);
  ResetMotionPose(&poseB);
  ResetMotionPose(&poseC);
  // Last, because setup can return early without a library or a matching joint, and the task must
  // then already hold cleared channels, layers and poses.
  SetupTasklMoG(this, actor);
}

TasklMoG::~TasklMoG() { FreeJointTables(this); }

void TasklMoG::Visit() { UpdateTasklMoG(this); }

void TasklMoG::SolveStep(uint32_t requestWord, uint32_t subState, uint32_t param, float time) {
  StartChannelMotion(this, requestWord, subState, param, time);
}

void TasklMoG::Refresh(Actor* newActor) { SetupTasklMoG(this, newActor); }

void TasklMoG::Rebind() { SetupTasklMoG(this, actor); }

TasklMoG* ConstructTasklMoG(void* storage, Actor* actor, TaskS4AT* s4atTask) {
  if (storage == nullptr) return nullptr;
  return new (storage) TasklMoG(actor, s4atTask);
}

void RebindTasklMoG(TasklMoG* task) {
  if (task != nullptr) task->Rebind();
}

void FindJointGroup(const char* name, int32_t* outGroup, int32_t* outSlot) {
  for (const JointGroupEntry& e : kJointGroupTable) {
    size_t i = 0;
    bool equal = true;
    for (;; ++i) {
      // Position 16 reads as a terminator on both sides, so a name that fills all 16 bytes still
      // ends the loop and can match.
      char a = i < 16 ? name[i] : 0;
      char b = i < 16 ? e.name[i] : 0;
      if (a >= 'A' && a <= 'Z') a = char(a - 'A' + 'a');
      if (b >= 'A' && b <= 'Z') b = char(b - 'A' + 'a');
      if (a != b) {
        equal = false;
        break;
      }
      if (a == 0) break;
    }
    if (equal) {
      *outGroup = e.group;
      *outSlot = e.slot;
      return;
    }
  }
  *outGroup = kOtherJointGroup;
  *outSlot = kNoJointSlot;
}

void FreeJointTables(TasklMoG* task) {
  if (task->jointSkeletonIndex != nullptr) HeapFree(task->jointSkeletonIndex, kAllocArray);
  task->jointSkeletonIndex = nullptr;
  if (task->jointGroup != nullptr) HeapFree(task->jointGroup, kAllocArray);
  task->jointGroup = nullptr;
  if (task->jointName != nullptr) HeapFree(task->jointName, kAllocArray);
  task->jointName = nullptr;
}

void SeedRestPose(TasklMoG* task) {
  SeedRestPoseBlocks(task->skeleton, task->jointSkeletonIndex, task->jointCount, &task->poseA, &task->poseB);
}

// Matches are gathered in stack arrays first, because the table sizes are known only after the
// names have been tried. jointCount stays 0 until then, so an early return leaves a task that
// writes no pose. A binding that succeeds clears the channels, and the motion must be started
// again.
void SetupTasklMoG(TasklMoG* task, Actor* actor) {
  if (task == nullptr) return;
  task->actor = actor;
  task->library = gPackedRecordTables;
  task->skeleton = ActorSkeleton(actor);
  task->eventsOff = 0;
  task->jointCount = 0;
  const PackedRecordTables* library = task->library;
  if (library == nullptr || LibraryNamesLoaded(library) == 0) return;

  int16_t scratchIndex[kLibraryJointNames];
  int32_t scratchGroup[kLibraryJointNames];
  char scratchName[kLibraryJointNames][16];
  int32_t n = 0;
  for (uint32_t k = 0; k < kLibraryJointNames; ++k) {
    char name[17] = {};
    std::memcpy(name, LibraryJointName(library, k), 16);
    // A pose holds 128 joints: names past that stay unbound.
    const int16_t j = name[0] != 0 && task->skeleton != nullptr && n < kLmogMaxJoints
                          ? int16_t(task->skeleton->FindBoneByName(name))
                          : int16_t(-1);
    if (j == -1) {
      task->libraryToLocal[k] = -1;
      continue;
    }
    // Local numbers have no gaps: if names 0 and 2 have bones and name 1 has none, the map reads
    // 0, -1, 1 and n ends at 2.
    task->libraryToLocal[k] = int16_t(n);
    int32_t group = kOtherJointGroup;
    int32_t slot = kNoJointSlot;
    FindJointGroup(name, &group, &slot);
    scratchIndex[n] = j;
    std::memcpy(scratchName[n], name, 16);
    scratchGroup[n] = group;
    if (slot != kNoJointSlot) {
      task->slotSkeletonJoint[slot] = j;
      task->slotLocalJoint[slot] = n;
    }
    n += 1;
  }
  task->jointCount = n;
  if (n == 0) return;

  FreeJointTables(task);
  const uint32_t base = actor != nullptr ? actor->heapCategory : 0;
  // An actor whose own heap already lies past the base range (the record
  // screen's fighters) has no joint heap beyond it: its own heap takes the
  // tables.
  const uint32_t heapIndex =
      base + kLmogJointHeapOffset < HeapCount.load() ? base + kLmogJointHeapOffset : base;
  ScopedThreadHeap heap(heapIndex);
  task->jointSkeletonIndex = static_cast<int16_t*>(AllocJointArray(uint32_t(n) * 2));
  task->jointGroup = static_cast<int32_t*>(AllocJointArray(uint32_t(n) * 4));
  task->jointName = static_cast<char(*)[16]>(AllocJointArray(uint32_t(n) * 16));
  if (task->jointSkeletonIndex == nullptr || task->jointGroup == nullptr || task->jointName == nullptr) {
    // No room for the tables: the task stays unbound rather than writing
    // through a null table.
    EngineLog().warn("lMoG: no room for the joint tables of {} joints; the task stays unbound", n);
    FreeJointTables(task);
    task->jointCount = 0;
    return;
  }
  std::memset(task->jointName, 0, size_t(n) * 16);
  std::memcpy(task->jointSkeletonIndex, scratchIndex, size_t(n) * 2);
  std::memcpy(task->jointGroup, scratchGroup, size_t(n) * 4);
  std::memcpy(task->jointName, scratchName, size_t(n) * 16);

  SizeBoundPoses(&task->poseA, &task->poseB, &task->poseC, n);
  SeedRestPose(task);
  for (int32_t c = 0; c < kLmogChannels; ++c) {
    InitFloatBlockA(&task->channels[c]);
    task->channelPoseSlot[c] = c;
  }
  task->layerMotionRecord = nullptr;  // channel 0's bound motion was just cleared
  auto setLayer = [](BlendLayer* l, uint8_t a, uint8_t b, uint8_t out, uint8_t use) {
    l->slotA = a;
    l->slotB = b;
    l->slotOut = out;
    l->useLayerWeight = use;
  };
  // Layers run in this order, each laying its first slot over its second: pose 1 over pose 0, then
  // 2 over that, then 4 into 3 before 3 itself is used, then 5 and finally 7. Layer 2 must stay
  // ahead of layer 3, which takes its output.
  setLayer(&task->layers[0], 1, 0, kBlendedPoseSlot, 0);
  task->layerCount = 1;
  const uint8_t appended[5][4] = {
      {2, 255, 255, 0}, {4, 3, 3, 0}, {3, 255, 255, 1}, {5, 255, 255, 1}, {7, 255, 255, 0}};
  for (const auto& a : appended) {
    if (task->layerCount >= kLmogLayers) break;
    setLayer(&task->layers[task->layerCount], a[0], a[1], a[2], a[3]);
    task->layerCount += 1;
  }
  // Layers 3 and 4 are the two that go by their own weight; at zero they keep poses 3 and 5 out of
  // the blend until the weight is raised.
  EncodeFloatParam(&task->layers[3].weight, kBlendZero);
  EncodeFloatParam(&task->layers[4].weight, kBlendZero);
  task->channels[0].weight.value = kBlendOne;
  task->channels[0].weight.rate = kBlendZero;
  task->channels[0].motionId = 0;
  task->channels[0].motionBank = 0;
  task->dominantChannel = 0;
}

// ---------------------------------------------------------------------------
// Frame update and motion events

void PlaceSkeletonAtActor(TasklMoG* task) {
  if (task == nullptr || task->skeleton == nullptr || task->actor == nullptr) return;
  const Actor* a = task->actor;
  // The heading turns the body as the root motion's steps are turned
  // (RotateVectorAboutY): row vectors, the axes' images in rows 0..2.
  // The model's own transform carries it: the pose update that follows
  // rebuilds the placement matrix the root bones hang from out of it, so a
  // placement matrix written alone would be lost before the bones are
  // composed.
  const float c = std::cos(a->orientation.y), s = std::sin(a->orientation.y);
  Matrix4& m = task->skeleton->rootMatrix;
  MatrixIdentity(&m);
  // A heading of a quarter turn gives c = 0 and s = 1, so row 2 becomes (1, 0, 0): the body's +z
  // axis then points along world +x.
  m.at(0, 0) = c;
  m.at(0, 2) = -s;
  m.at(2, 0) = s;
  m.at(2, 2) = c;
  m.at(3, 0) = a->position.x;
  m.at(3, 1) = a->position.y;
  m.at(3, 2) = a->position.z;
}

// The order is fixed. Advancing comes before BuildPose, so a channel that ends is frozen from
// poseB as the last frame left it; bones and root matrix must be written before PostPoseUpdate
// works from them; the IK chains are solved last, on the result.
void UpdateTasklMoG(TasklMoG* task) {
  if (task == nullptr) return;
  AdvanceMotionChannels(task);
  BuildPose(task);
  ApplyPoseToSkeleton(task);
  if (task->skeleton != nullptr) {
    PlaceSkeletonAtActor(task);
    task->skeleton->PostPoseUpdate();
  }
  if (task->ikTask != nullptr) SolveIkteChains(task->ikTask, 0);
}

void AdvanceMotionChannels(TasklMoG* task) {
  int32_t d = task->dominantChannel;
  if (d == -1 || d < 0 || d >= kLmogChannels) {
    // An out-of-range choice is taken as "by weight" rather than indexing
    // past the channels.
    const int32_t top = task->channels[kFrozenChannel].state == kChannelFrozenPose ? 6 : 7;
    float best = task->channels[top].weight.value;
    float acc = best;
    d = top;
    for (int32_t m = top - 1; m >= 0; --m) {
      // Each channel gets its weight's share of what the channels above it leave over. With 0.25
      // on top, 0.5 on channel 1, 1 on channel 0 and nothing between, the shares are 0.25, 0.375
      // and 0.375; the strict comparison keeps the higher channel on a tie, so channel 1 is
      // chosen.
      const float e = (kBlendOne - acc) * task->channels[m].weight.value;
      if (e > best) {
        best = e;
        d = m;
      }
      acc = acc + e;
    }
  }
  for (ChannelBlock& c : task->channels) {
    if (c.state != kChannelFrozenPose && c.weight.value > kMinWeight) LatchChannelFrame(&c);
  }
  // One channel fires events, so two motions in a cross-fade do not both trigger theirs. It runs
  // before the loop below, which can freeze that very channel.
  DispatchDominantEvents(task, &task->channels[d]);
  for (int32_t c = 0; c < kLmogChannels; ++c) {
    ChannelBlock& channel = task->channels[c];
    if (channel.state != kChannelFrozenPose && channel.weight.value > kMinWeight) {
      if (AdvanceChannel(&channel, gPackedRecordTables) == 1) {
        channel.endMark = 0;
        FreezeEndedChannel(&channel, &task->poseB, &task->poseC, &task->channels[kFrozenChannel],
                           task->jointCount);
      }
    }
    // Outside the test above, because a channel at zero weight must still have its rate applied or
    // it could not fade in, and the frozen channel has to fade too.
    AdvanceFloatParam(&channel.weight);
  }
  // The current record follows what the advance bound on channel 0.
  const PackedRecordView& first = task->channels[0].motionRef;
  task->layerMotionRecord = first.entriesEnd != nullptr ? first.entry : nullptr;
  // Mended: the actor's motion record was never written, so the paired
  // action decision, which pairs only an actor whose motion belongs to its
  // action, never paired. It is the record channel 0 plays: its action id
  // and its frame count, none without one.
  if (task->actor != nullptr) {
    ActorMotionRecord& record = task->actor->motionRecord;
    record = ActorMotionRecord{};
    if (task->layerMotionRecord != nullptr) {
      record.actionId = LoadBE16(task->layerMotionRecord);
      record.count = LoadBE16(task->layerMotionRecord + 8);
    }
  }
  FloatFromFieldA(task->actor, task->channels[d].position);
}

int32_t MotionRecordFrames(const uint8_t* record) { return record != nullptr ? LoadBE16(record + 8) : -1; }

namespace {

// Delivers a run of sub-events to the 'S4AT' task; false when the receiver
// asked to stop.
bool DeliverRun(TasklMoG* task, const uint8_t* p, int32_t left, const uint8_t* eventLength,
                int32_t startFlag) {
  while (left > 0) {
    // The first byte is the event's type and selects its length. A zero length ends the run, as
    // the next event could not be found and the loop would not move on. With 10 bytes left and
    // events of 4, two are handled and the last 2 bytes dropped.
    const uint8_t size = eventLength[*p];
    if (size == 0) return true;
    // A sub-event longer than what is left of the run ends the run.
    if (int32_t(size) > left) return true;
    // A start delivery makes the receiver walk every record it is given, so
    // it is handed this sub-event alone: given the rest of the run, each
    // later start event would run once more per sub-event before it.
    if (*p < kFirstUndeliveredEvent && task->s4atTask != nullptr) {
      const int32_t given = startFlag != 0 ? int32_t(size) : left;
      if (task->s4atTask->RunS4atEvents(given, p, eventLength, -1, startFlag) == 0) return false;
    }
    left -= size;
    p += size;
  }
  return true;
}

int32_t TruncFrame(float f) { return TruncateSaturating(f + kFrameBias); }

bool CopyParameterEntry(const ChannelBlock* c, TableAEntry* entry) {
  return CopyTableAEntryIdAB(c->motionId, c->motionBank, c->motionVariant, entry) != 0;
}

// Both ends count, so a frame that ends one update and starts the next matches twice; whatever it
// triggers must bear repeating.
bool InRange(int32_t from, int32_t frame, int32_t to) { return from <= frame && frame <= to; }

}  // namespace

int32_t DispatchDominantEvents(TasklMoG* task, ChannelBlock* c) {
  if (task->eventsOff != 0) return 1;
  const int32_t from = TruncFrame(c->prevFrame);
  const int32_t to = TruncFrame(c->frame);
  if (from != to) {
    ApplyMotionFlagFrames(task, c, from, to);
    ApplyGuardFrames(task, c, from, to);
  }
  // Events are timed in keys, the frame times kKeyRateFactor. A negative previous frame gives -1
  // and not a truncated 0, so a motion arriving at key 0 still differs from k0 and its events are
  // looked for.
  const int32_t k1 = TruncateSaturating(std::fma(c->frame, kKeyRateFactor, kFrameBias));
  const int32_t k0 =
      c->prevFrame < kBlendZero ? -1 : TruncateSaturating(std::fma(c->prevFrame, kKeyRateFactor, kFrameBias));
  if (k1 == k0) return 1;
  // The library is looked up only for a track that has events.
  ForEachTimedMotionEvent(c, k0, k1, [&](const uint8_t* p, int32_t n) -> bool {
    return DeliverRun(task, p, n, LibraryEventLength(gPackedRecordTables), 0);
  });
  return 1;
}

// Start events lie at the front of the track and run before the flag and guard windows of the
// start frame. Both windows are skipped when the motion has no event track or the receiver stops
// the run.
int32_t DispatchStartEvents(TasklMoG* task, ChannelBlock* c) {
  MotionEventTrack track;
  if (!FindMotionEventTrack(c, &track)) return 1;
  if (track.startLength != 0) {
    if (!DeliverRun(task, track.data, int32_t(track.startLength), LibraryEventLength(gPackedRecordTables), 1))
      return 1;
  }
  const int32_t from = TruncFrame(c->prevFrame);
  const int32_t to = TruncFrame(c->frame);
  ApplyMotionFlagFrames(task, c, from, to);
  ApplyGuardFrames(task, c, from, to);
  return 1;
}

void ApplyMotionFlagFrames(TasklMoG* task, const ChannelBlock* c, int32_t from, int32_t to) {
  if (task->actor == nullptr) return;
  TableAEntry entry;
  if (!CopyParameterEntry(c, &entry)) return;
  ActorStateRecord* record = &task->actor->stateRecord;
  if (InRange(from, LoadBE16(entry.bytes + kFlagFrameAt), to)) {
    // Flags are added to those already set: bytes 0 and 2 alone add 0x204 and 0x10, together
    // 0x214.
    uint32_t w = record->windowFlags;
    const uint8_t* flags = entry.bytes + kFlagBytesAt;
    if (flags[0] != 0) w |= 0x204;
    if (flags[1] != 0) w |= 0x408;
    if (flags[2] != 0) w |= 0x10;
    if (flags[3] != 0) w |= 0x20;
    StoreWordAtC(record, w);
  }
  // Tested after the flag frame, so when one step crosses both the word ends at zero.
  // ApplyGuardFrames orders its on and off frames likewise.
  if (InRange(from, LoadBE16(entry.bytes + kClearFrameAt), to)) StoreWordAtC(record, 0);
}

void ApplyGuardFrames(TasklMoG* task, const ChannelBlock* c, int32_t from, int32_t to) {
  if (task->actor == nullptr || IsComboOrListedMove(task->actor) == 0) return;
  TableAEntry entry;
  if (!CopyParameterEntry(c, &entry)) return;
  ActorStateRecord* record = &task->actor->stateRecord;
  if (InRange(from, LoadBE16(entry.bytes + kGuardOnAt), to)) SetGuardWindow(record, 1);
  if (InRange(from, LoadBE16(entry.bytes + kGuardOffAt), to)) SetGuardWindow(record, 0);
}

// ---------------------------------------------------------------------------
// Pose building

void SampleMotionPose(const TasklMoG* owner, const ChannelBlock& channel, PoseBlock* pose) {
  if (owner == nullptr) return;
  SampleMotionPose(owner->libraryToLocal, channel, pose);
}

// Decodes the first key of the motion's first track, the root's start position. The low four bits
// of byte 3 give the format: 1 is three little-endian halves (6 bytes), 2 is three big-endian
// floats (12 bytes). Sizes are checked against tableEnd before reading, and a failed check leaves
// the origin. w is one in each case, while BuildPose takes a w of zero as not yet fetched.
void RootStartKey(const TasklMoG* task, const ChannelBlock* channel, Vector4* out) {
  *out = {kBlendZero, kBlendZero, kBlendZero, kBlendOne};
  const PackedRecordView& m = channel->motionRef;
  if (m.entriesEnd == nullptr || m.entryData == nullptr || m.payload == nullptr || m.headerFirstHalf == 0)
    return;
  if (size_t(m.tableEnd - m.entryData) < kTrackRecordBytes) return;
  const uint32_t id = LoadBE16(m.entryData);
  const uint32_t p = m.entryData[3] & 15;
  if (p != 1 && p != 2) return;
  if (id >= kLibraryTrackIds || task->libraryToLocal[id] == -1) return;
  const size_t room = size_t(m.tableEnd - m.payload);
  if (p == 1 && room >= 6) {
    *out = {DecodeMotionHalf(LoadLE16(m.payload)), DecodeMotionHalf(LoadLE16(m.payload + 2)),
            DecodeMotionHalf(LoadLE16(m.payload + 4)), kBlendOne};
  } else if (p == 2 && room >= 12) {
    *out = {LoadBEFloat(m.payload), LoadBEFloat(m.payload + 4), LoadBEFloat(m.payload + 8), kBlendOne};
  }
}

namespace {

void PlacementMatrix(Matrix4* out, const ChannelBlock& c) {
  MatrixRotationY(out, c.baseYaw);
  out->at(3, 0) = c.basePosition[0];
  out->at(3, 1) = c.basePosition[1];
  out->at(3, 2) = c.basePosition[2];
  out->at(3, 3) = kBlendOne;
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; }

void YawQuaternion(Vector4* out, float yaw) { FloatKernelD(out, kBlendZero, yaw, kBlendZero); }

}  // namespace

// Samples every channel of sufficient weight into a scratch pose, brings their roots into one
// frame and copies or blends them into poseB. With no active channel poseB keeps the last pose.
void BuildPose(TasklMoG* task) {
  // Eight scratch poses on the stack: nothing is allocated per frame.
  PoseBlock scratch[kLmogChannels];
  // Zeroed weights matter: BlendLayers also visits the slots of channels that are skipped below
  // and passes over them by weight.
  for (PoseBlock& s : scratch) std::memset(static_cast<void*>(&s), 0, sizeof(PoseBlock));
  const int32_t n = task->jointCount;
  int32_t activeSlot[kLmogChannels];
  int32_t activeChannel[kLmogChannels];
  int32_t active = 0;
  for (int32_t c = 0; c < kLmogChannels; ++c) {
    ChannelBlock& channel = task->channels[c];
    if (channel.weight.value < kMinWeight) continue;
    const int32_t slot = task->channelPoseSlot[c] & 7;
    PoseBlock& s = scratch[slot];
    // Starts from the last result, so joints the sampling does not write keep their pose.
    CopyMotionPose(&s, &task->poseB, n);
    if (channel.state == kChannelFrozenPose) {
      CopyMotionPose(&s, &task->poseC, n);
    } else {
      SampleMotionPose(task, channel, &s);
      // w stays zero unless the channel has root motion; the single-channel case below tests it.
      channel.rootDelta = {kBlendZero, kBlendZero, kBlendZero, kBlendZero};
      if (channel.rootMotion != 0) {
        if (channel.rootStart.w == kBlendZero) RootStartKey(task, &channel, &channel.rootStart);
        // rootStart holds the root sampled last time, so a root at x = 10 and then 12 gives a step
        // of 2. The step goes to rootDelta and the pose's root returns to the first key, or the
        // travel would also show in the pose.
        const Vector4 r = s.position[0];
        s.position[0] = {r.x - channel.rootStart.x, r.y - channel.rootStart.y, r.z - channel.rootStart.z,
                         kBlendOne};
        channel.rootStart = r;
        channel.rootDelta = s.position[0];
        RootStartKey(task, &channel, &s.position[0]);
      }
    }
    s.weight = channel.weight;
    activeSlot[active] = slot;
    activeChannel[active] = c;
    active += 1;
  }
  if (active >= 2) {
    const ChannelBlock& c0 = task->channels[activeChannel[0]];
    for (int32_t k = 1; k < active; ++k) {
      const ChannelBlock& ck = task->channels[activeChannel[k]];
      // Roots given relative to different placements cannot be mixed, so a later channel's root is
      // re-expressed in the placement of the first active one: the position through both matrices,
      // the rotation by the difference of the yaws, so that 0.5 against 0.2 turns it by 0.3.
      const bool sameXY = SameBits(ck.basePosition[0], c0.basePosition[0]) &&
                          SameBits(ck.basePosition[1], c0.basePosition[1]);
      if (sameXY && SameBits(ck.basePosition[2], c0.basePosition[2])) continue;
      Matrix4 a;
      PlacementMatrix(&a, c0);
      FloatKernelM(&a, a);
      Matrix4 b;
      PlacementMatrix(&b, ck);
      PoseBlock& pose = scratch[activeSlot[k]];
      Vector4 p{pose.position[0].x, pose.position[0].y, pose.position[0].z, kBlendOne};
      TransformVectorByTranspose(&p, b);
      TransformVectorByTranspose(&p, a);
      pose.position[0] = p;
      Vector4 y;
      YawQuaternion(&y, ck.baseYaw);
      QuaternionProduct(&pose.rotation[0], y, pose.rotation[0]);
      YawQuaternion(&y, -c0.baseYaw);
      QuaternionProduct(&pose.rotation[0], y, pose.rotation[0]);
    }
  }
  if (active == 1) {
    CopyMotionPose(&task->poseB, &scratch[activeSlot[0]], n);
    const ChannelBlock& channel = task->channels[activeChannel[0]];
    if (channel.rootDelta.w == kBlendOne && task->skeleton != nullptr) {
      // With w at one the transform adds the root's present translation, so d comes out as the new
      // root position and not as a step.
      Vector4 d = channel.rootDelta;
      Matrix4& root = task->skeleton->rootMatrix;
      TransformVectorByTranspose(&d, root);
      root.at(3, 0) = d.x;
      root.at(3, 1) = d.y;
      root.at(3, 2) = d.z;
      root.at(3, 3) = d.w;
    }
  } else if (active >= 2) {
    // Full weight is needed here: a layer takes a pose of too little weight as absent, and its
    // overlay would replace poseB entirely.
    task->poseB.weight.value = kBlendOne;
    task->poseB.weight.rate = kBlendZero;
    BlendLayers(task, scratch, &task->poseB, task->layers, task->layerCount, n);
  }
}

// Runs the layers in order, each reading poses that earlier ones may have written. A's weight sets
// the mix, while B's only decides whether B counts at all; a side that does not count leaves the
// other to be copied whole.
void BlendLayers(TasklMoG* task, PoseBlock* scratch, PoseBlock* blended, const BlendLayer* layers,
                 int32_t layerCount, int32_t jointCount) {
  if (jointCount > kPoseEntries) jointCount = kPoseEntries;
  auto pick = [&](uint8_t slot) -> PoseBlock* {
    return slot == kBlendedPoseSlot ? blended : &scratch[slot & 7];
  };
  for (int32_t i = 0; i < layerCount && i < kLmogLayers; ++i) {
    const BlendLayer& layer = layers[i];
    PoseBlock* a = pick(layer.slotA);
    PoseBlock* b = pick(layer.slotB);
    PoseBlock* d = pick(layer.slotOut);
    FloatParamRecord wa = a->weight;
    FloatParamRecord wb = b->weight;
    bool empty = false;
    if (layer.useLayerWeight != 0) {
      if (layer.disabled != 0) {
        empty = true;
      } else if (layer.slotA != kBlendedPoseSlot && layer.slotB != kBlendedPoseSlot &&
                 a->weight.value < kMinWeight && b->weight.value < kMinWeight) {
        empty = true;
      } else {
        wa = layer.weight;
        EncodeFloatParam(&wb, kBlendOne);
      }
    }
    if (!empty) {
      const bool lowA = wa.value < kMinWeight;
      const bool lowB = wb.value < kMinWeight;
      if (lowA && lowB) {
        empty = true;
      } else if (lowA) {
        if (d != b) CopyMotionPose(d, b, jointCount);
        continue;
      } else if (lowB) {
        if (d != a) CopyMotionPose(d, a, jointCount);
        continue;
      } else {
        float t[kJointGroups];
        // The factor differs by joint group: a weight of 0.5 with a group share of 0.4 gives 0.2,
        // so one motion can move some joints more than others.
        for (int32_t g = 0; g < kJointGroups; ++g) t[g] = wa.value * wa.groupWeight[g];
        for (int32_t k = 0; k < jointCount; ++k) {
          const int32_t group = task != nullptr && task->jointGroup != nullptr ? task->jointGroup[k] & 7 : 7;
          const float tk = t[group];
          // B's entry decides: if B has it the two are blended, if only A has it A's is copied,
          // and if neither has it the output keeps what it held.
          if (PoseEntrySet(b->position[k])) {
            Vec4Lerp(&d->position[k], a->position[k], b->position[k], tk);
          } else if (PoseEntrySet(a->position[k])) {
            d->position[k] = a->position[k];
          }
          if (PoseEntrySet(b->rotation[k])) {
            FloatKernelJ(&d->rotation[k], b->rotation[k], a->rotation[k], tk);
          } else if (PoseEntrySet(a->rotation[k])) {
            d->rotation[k] = a->rotation[k];
          }
        }
        continue;
      }
    }
    // Tells later layers that this output holds nothing: with poses 0 and 1 both silent, the next
    // overlay with weight is copied whole instead of mixed with a stale pose.
    d->weight.value = kBlendZero;
    d->weight.rate = kBlendZero;
  }
}

// ---------------------------------------------------------------------------
// Pose application

float HeightScale(TaskIKTE* ik) {
  if (ik == nullptr || ik->actor == nullptr) return kBlendOne;
  Actor* actor = ik->actor;
  if (IsActionInRange(actor, kActionKnockDownFirst, kActionKnockDownLast) != 0 &&
      actor->profileBlock != nullptr && actor->profileBlock->profileByte > 10)
    return float(actor->profileBlock->profileByte) * kByteScale;
  if (ik->heightCurrent == ik->heightTarget) {
    ik->heightRate[0] = ik->heightRate[1] = ik->heightRate[2] = kBlendZero;
    return ik->heightCurrent;
  }
  // Each call moves the ease one step, so it is meant for one call a frame. The rate itself grows:
  // from 1.0 towards 2.0 with heightRate[1] at 0 and heightRate[2] at 0.1, the first call gives
  // 1.1 and the second, at rate 0.2, gives 1.28.
  ik->heightRate[1] = ik->heightRate[1] + ik->heightRate[2];
  ik->heightCurrent = std::fma(ik->heightTarget - ik->heightCurrent, ik->heightRate[1], ik->heightCurrent);
  // Fractions of the remaining distance only approach the target, so a near miss is set equal,
  // which lets the test above end the ease.
  if (std::fabs(ik->heightTarget - ik->heightCurrent) < kMinWeight) {
    ik->heightCurrent = ik->heightTarget;
    ik->heightRate[0] = ik->heightRate[1] = kBlendZero;
  }
  return ik->heightCurrent;
}

// Writes poseB into the local matrices, the rotation first and the translation row after it. Joint
// 0 carries the root's position; the other joints hold an offset from their rest position in
// poseA, and a joint with no position entry goes back to rest.
void ApplyPoseToSkeleton(TasklMoG* task) {
  const uint8_t* header = nullptr;
  for (int32_t c = 0; c < 3 && header == nullptr; ++c) {
    if (task->channels[c].motionRef.entriesEnd != nullptr) header = task->channels[c].motionRef.entry;
  }
  if (task->jointCount <= 0 || task->skeleton == nullptr) return;
  SkeletonModel* skeleton = task->skeleton;
  const int32_t bones = skeleton->BoneCount();
  for (int32_t k = 0; k < task->jointCount && k < kPoseEntries; ++k) {
    const int32_t j = task->jointSkeletonIndex[k];
    Matrix4* m;
    if (j == -1) {
      m = &skeleton->rootMatrix;
    } else if (skeleton->localMatrices != nullptr && j >= 0 && j < bones) {
      m = &skeleton->localMatrices[j];
    } else {
      continue;  // a joint the skeleton has no matrix for
    }
    if (PoseEntrySet(task->poseB.rotation[k])) FloatKernelI(task->poseB.rotation[k], m);
    if (PoseEntrySet(task->poseB.position[k])) {
      Vector4 v = task->poseB.position[k];
      if (k != 0) {
        const Vector4& rest = task->poseA.position[k];
        m->at(3, 0) = v.x + rest.x;
        m->at(3, 1) = v.y + rest.y;
        m->at(3, 2) = v.z + rest.z;
        m->at(3, 3) = kBlendOne;
        continue;
      }
      if (header != nullptr && header[kRootMotionFlagAt] != 0) {
        m->at(3, 0) = v.x;
        m->at(3, 1) = v.y;
        m->at(3, 2) = v.z;
        m->at(3, 3) = v.w;
        if (task->actor != nullptr) {
          // For root motion v is a rate: its horizontal part is turned to the actor's heading,
          // multiplied by scales, speed and time step, and added to the actor's position. The
          // height is not, and stays with the bone.
          Vector3 d{v.x, kBlendZero, v.z};
          RotateVectorAboutY(&d, task->actor->orientation.y);
          const float s = task->rootScaleB * task->rootScaleA * task->channels[0].speed * MotionTimeStep();
          task->actor->position.x = std::fma(d.x, s, task->actor->position.x);
          task->actor->position.z = std::fma(d.z, s, task->actor->position.z);
        }
        v = {kBlendZero, v.y, kBlendZero, kBlendOne};
        m->at(3, 1) = v.y;
      } else {
        v.w = kBlendOne;
        m->at(3, 0) = v.x;
        m->at(3, 1) = v.y;
        m->at(3, 2) = v.z;
        m->at(3, 3) = v.w;
      }
      // Scales just the height in the matrix; rootPosition keeps it unscaled. This path is reached
      // at most once a call, which the stepping in HeightScale relies on.
      const float f = task->ikTask != nullptr ? HeightScale(task->ikTask)
                                              : (task->actor != nullptr ? task->actor->scaleB : kBlendOne);
      m->at(3, 1) = m->at(3, 1) * f;
      task->rootPosition = v;
    } else {
      const Vector4& rest = task->poseA.position[k];
      m->at(3, 0) = rest.x;
      m->at(3, 1) = rest.y;
      m->at(3, 2) = rest.z;
      m->at(3, 3) = rest.w;
    }
  }
}

// ---------------------------------------------------------------------------
// Starting a motion

void ReplaceChannelMotion(TasklMoG* task, uint32_t id, uint32_t bank, uint32_t variant, float t) {
  EncodeFloatParam(&task->layers[3].weight, kBlendZero);
  EncodeFloatParam(&task->layers[4].weight, kBlendZero);
  ChannelBlock& frozen = task->channels[kFrozenChannel];
  // Copied before channel 0 is overwritten, so the frozen pose keeps the placement of the old
  // motion, which BuildPose needs to line up the two roots.
  CopyChannelBlock(&frozen, &task->channels[0]);
  frozen.weight.value = kBlendOne;
  frozen.weight.rate = kReplaceFadeRate;
  frozen.state = kChannelFrozenPose;
  CopyMotionPose(&task->poseC, &task->poseB, task->jointCount);
  ChannelBlock& c = task->channels[0];
  c.defaultFade = kDefaultChannelFade;
  c.motionId = uint16_t(id);
  c.motionBank = uint8_t(bank);
  c.motionVariant = uint8_t(variant);
  c.weight.value = kBlendOne;
  c.weight.rate = kBlendZero;
  c.loopFrame = -1;
  c.position = t;
  c.ended = 0;
  c.frame = t;
  c.auxA = 0;
  // Equal to frame, so DispatchStartEvents tests just the start frame and not a span left from the
  // old motion.
  c.prevFrame = t;
  c.fade = 0;
  c.endMark = 0;
  // Silenced without a fade, since what these channels added is already part of the frozen pose.
  for (int32_t k = 1; k <= 6; ++k) {
    task->channels[k].motionId = 0;
    task->channels[k].ended = 0;
    task->channels[k].weight.value = kBlendZero;
    task->channels[k].weight.rate = kBlendZero;
  }
}

int32_t StartChannelMotion(TasklMoG* task, uint32_t id, uint32_t bank, uint32_t variant, float t) {
  if (task == nullptr) return 0;
  ReplaceChannelMotion(task, id, bank, variant, t);
  return DispatchStartEvents(task, &task->channels[0]);
}

void IkSolveStep(TasklMoG* lmog, uint32_t requestWord, uint32_t subState, uint32_t param, float time) {
  if (lmog != nullptr) lmog->SolveStep(requestWord, subState, param, time);
}

// ---------------------------------------------------------------------------
// Pose and channel requests

void FloatKernelG(TasklMoG* task) {
  if (task == nullptr || task->jointCount < 2 || task->skeleton == nullptr) return;
  SkeletonModel* skeleton = task->skeleton;
  const int32_t bones = skeleton->BoneCount();
  for (int32_t i = 1; i < task->jointCount && i < kPoseEntries; ++i) {
    const int32_t j = task->jointSkeletonIndex[i];
    Matrix4* m = &skeleton->rootMatrix;
    if (j != -1) {
      if (skeleton->localMatrices == nullptr || j < 0 || j >= bones) continue;
      m = &skeleton->localMatrices[j];
    }
    const Vector4& rest = task->poseA.position[i];
    m->at(3, 0) = rest.x;
    m->at(3, 1) = rest.y;
    m->at(3, 2) = rest.z;
    m->at(3, 3) = rest.w;
    // poseB is reset too, because ApplyPoseToSkeleton writes the row again from it and BuildPose
    // starts its scratch poses from it.
    task->poseB.position[i].w = kResetW;
  }
}

// Changes one channel and leaves the others, the layers and the frozen pose alone; unlike
// StartChannelMotion it dispatches no start events.
void StartChannelMotionAt(TasklMoG* task, int32_t channel, uint32_t id, uint32_t bank, uint32_t variant,
                          float t) {
  if (task == nullptr || channel < 0 || channel >= kLmogChannels) return;
  ChannelBlock& c = task->channels[channel];
  c.motionVariant = uint8_t(variant);
  c.motionId = uint16_t(id);
  c.motionBank = uint8_t(bank);
  // A channel feeding pose 3 or 5 still shows only by its layer's own weight, which setup and
  // ReplaceChannelMotion put to zero.
  c.weight.value = kBlendOne;
  c.weight.rate = kBlendZero;
  c.loopFrame = 1;
  c.position = t;
  c.ended = 0;
  c.frame = t;
  c.prevFrame = t;
  c.auxA = 0;
  c.fade = 0;
  c.endMark = 0;
}

// Keeps the last built pose in poseC and sets its weight and the rate at which that changes.
// BuildPose shows poseC only while the channel's state is kChannelFrozenPose, which is not set
// here.
void FreezeLmogPose(TasklMoG* task, float value, float rate) {
  if (task == nullptr) return;
  CopyMotionPose(&task->poseC, &task->poseB, task->jointCount);
  task->channels[kFrozenChannel].weight.value = value;
  task->channels[kFrozenChannel].weight.rate = rate;
}
