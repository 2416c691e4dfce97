/*
 * Turns and moves a fixed set of skeleton joints from packed keys. Setup looks up each listed
 * joint by name and records its rest transform; a key then gives an element a target and a
 * duration, and the update called from the task visit advances the clocks and writes the joints'
 * local matrices. The joint and element arrays run in parallel, and a joint of -1 marks an entry
 * the lookups and the update pass over. Rest transforms are read from the live pose, so binding or
 * capturing belongs at a moment when the joints stand where rest should be.
 */
#include "match/joints/task_3mfa.h"

#include <cmath>
#include <new>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/math/angles.h"
#include "engine/math/euler.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "engine/math/saturating_truncate.h"
#include "match/joints/task_cmop.h"
#include "match/task_tags.h"
#include "render/display_timing.h"
#include "render/models/skeleton_model.h"

namespace {

constexpr Vector4 kNeutral{0.0f, 0.0f, 0.0f, 1.0f};

// An index outside the table gives null, which callers treat as having no lists.
const JointElementTableEntry* EntryOf(int32_t index) {
  return index >= 0 && index < kJointElementTableSize ? &kJointElementTable[index] : nullptr;
}

// Gives raw array memory in which no constructor has run, so BindElement has to fill each element
// before it is used. A count of 0 or less gives null.
template <typename T>
T* NewArray(int32_t count) {
  if (count <= 0) return nullptr;
  // The size is computed in 64 bits and capped, so a huge count asks for the largest block and
  // cannot wrap round to a small one.
  const uint64_t bytes = uint64_t(count) * sizeof(T);
  void* block = AllocHeapBlock(bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(bytes), kAllocArray);
  return static_cast<T*>(block);
}

bool HasJointMatrix(SkeletonModel* s, int32_t j) {
  return s != nullptr && s->localMatrices != nullptr && j >= 0 && j < s->BoneCount();
}

// Binds element i of a list: the joint, the rest transform and (list A) the
// rest angles.
void BindElement(SkeletonModel* s, const JointElementItem& item, int16_t* joint, JointElement* e, bool listA,
                 uint8_t kind) {
  *joint = s != nullptr ? int16_t(s->FindBoneByName(item.jointKey)) : int16_t(-1);
  // These defaults come before the missing-joint return, so an element without a joint still has
  // an initialised pose block and an identity rest matrix.
  InitPoseBlock(&e->pose);
  MatrixIdentity(&e->restMatrix);
  e->elementWord = 0;
  if (listA) e->kind = kind;
  if (*joint < 0) return;
  const SkeletonBone* r = s->GetBone(*joint);
  // The rest rotation comes from the bone's own data, but the rest translation below is copied
  // from the current local matrix.
  if (r != nullptr) MatrixRotationEulerVector(&e->restMatrix, r->rotation);
  if (HasJointMatrix(s, *joint)) {
    for (int c = 0; c < 4; ++c) e->restMatrix.at(3, c) = s->localMatrices[*joint].at(3, c);
  }
  if (listA) {
    // Start, current and target all take the rest angles, so until the first key arrives the
    // update holds the joint at its rest rotation.
    Vector4 angles = kNeutral;
    EulerAnglesXYZFromMatrix(e->restMatrix, &angles);
    e->angleStart() = angles;
    e->angleCurrent() = angles;
    e->angleTarget() = angles;
    e->kind = kind;
  } else {
    e->kind = 0;
  }
}

}  // namespace

// Reads signed 8.8 fixed point: a stored 256 gives 1.0 and -128 gives -0.5. The w of the output is
// left alone.
void DecodeInt16Triple(const uint8_t* source, Vector4* out) {
  out->x = float(int16_t(LoadLE16(source))) * kPositionKeyScale;
  out->y = float(int16_t(LoadLE16(source + 2))) * kPositionKeyScale;
  out->z = float(int16_t(LoadLE16(source + 4))) * kPositionKeyScale;
}

// Takes the n bits of w whose top bit is b and moves them so that their top bit is a, with the
// other bits 0. For a 31, b 9, n 10, the mask is 0x3FF at shift 0, and bits 0..9 move left by 22
// to bits 22..31.
uint32_t ExtractBitField(uint32_t w, int32_t a, int32_t b, int32_t n) {
  const uint32_t mask = n <= 0 ? 0u : (n >= 32 ? 0xFFFFFFFFu : (1u << n) - 1u);
  const int32_t s = b - n + 1;
  // Shifts of 32 or more give 0, as on the console, never an undefined shift.
  const uint32_t field = w & ShiftLeftOrZero(mask, s);
  return a > b ? ShiftLeftOrZero(field, a - b) : ShiftRightOrZero(field, b - a);
}

Task3MFA::Task3MFA(SkeletonModel* model, int32_t index)
    : TaskBase(kTag3MFA), tableIndex(index), skeleton(model) {
  // GetTask3MFA finds the task by its tag and answers this pointer.
  payload = this;
  jointCount = model != nullptr ? model->BoneCount() : 0;
  if (const JointElementTableEntry* e = EntryOf(index)) {
    listACount = e->listACount;
    if (listACount > 0) {
      listAJoint = NewArray<int16_t>(listACount);
      listAElements = NewArray<JointElement>(listACount);
    }
    listBCount = e->listBCount;
    if (listBCount > 0) {
      listBJoint = NewArray<int16_t>(listBCount);
      listBElements = NewArray<JointElement>(listBCount);
    }
  }
  SetupTask3MFA(this);
}

Task3MFA::~Task3MFA() {
  // The arrays came from NewArray, so they go back with the same array kind and no element
  // destructor runs.
  for (void* p : {static_cast<void*>(listAJoint), static_cast<void*>(listAElements),
                  static_cast<void*>(listBJoint), static_cast<void*>(listBElements)})
    if (p != nullptr) HeapFree(p, kAllocArray);
  listAJoint = nullptr;
  listAElements = nullptr;
  listBJoint = nullptr;
  listBElements = nullptr;
}

// Only list A's translations go back; angles, clocks and targets keep their values, so the next
// update carries on with the current keys.
void Task3MFA::Reset() { RestoreRestPositions(this); }

void Task3MFA::Visit() { Task3MFAUpdate(this); }

Task3MFA* ConstructTask3MFA(void* memory, SkeletonModel* skeleton, int32_t tableIndex) {
  return memory != nullptr ? new (memory) Task3MFA(skeleton, tableIndex) : nullptr;
}

Task3MFA* GetTask3MFA(TaskBase* anchor) {
  TaskBase* found = anchor != nullptr ? FindTaskByTag(anchor, kTag3MFA) : nullptr;
  return found != nullptr ? static_cast<Task3MFA*>(found->payload) : nullptr;
}

// Running this again rebinds the elements, which drops their keys and takes the joints' present
// translations as the new rest.
void SetupTask3MFA(Task3MFA* task) {
  const JointElementTableEntry* e = EntryOf(task->tableIndex);
  if (e != nullptr && task->listAJoint != nullptr && task->listAElements != nullptr && task->listACount > 0) {
    for (int32_t i = 0; i < task->listACount; ++i)
      BindElement(task->skeleton, e->listAItems[i], &task->listAJoint[i], &task->listAElements[i], true,
                  e->kindBytes[i]);
  }
  if (TaskBase* cmop = FindTaskByTag(task, kTagCMOP); cmop != nullptr && cmop->payload != nullptr)
    CmopParamRun(static_cast<TaskCMOP*>(cmop->payload), 0, kCmopFaceStream, -1, 0, 0);
  if (e != nullptr && task->listBJoint != nullptr && task->listBElements != nullptr && task->listBCount > 0) {
    for (int32_t i = 0; i < task->listBCount; ++i)
      BindElement(task->skeleton, e->listBItems[i], &task->listBJoint[i], &task->listBElements[i], false, 0);
  }
  task->clearWord = 0;
}

// The key is matched against the element id, not the position in the list: 33 finds the fourth
// entry. An unknown id or an unbound joint gives null.
JointElement* FindElementA(Task3MFA* task, int32_t key) {
  const JointElementTableEntry* e = task != nullptr ? EntryOf(task->tableIndex) : nullptr;
  if (e == nullptr || task->listAJoint == nullptr || task->listAElements == nullptr) return nullptr;
  for (int32_t i = 0; i < e->listACount; ++i)
    if (e->listAItems[i].elementId == key && task->listAJoint[i] != -1) return &task->listAElements[i];
  return nullptr;
}

// List B has its own id space, so id 2 here is a finger while in list A it is the jaw.
JointElement* FindElementB(Task3MFA* task, int32_t key) {
  const JointElementTableEntry* e = task != nullptr ? EntryOf(task->tableIndex) : nullptr;
  if (e == nullptr || task->listBJoint == nullptr || task->listBElements == nullptr) return nullptr;
  for (int32_t i = 0; i < e->listBCount; ++i)
    if (e->listBItems[i].elementId == key && task->listBJoint[i] != -1) return &task->listBElements[i];
  return nullptr;
}

// Writes just the translation row, so the joints keep the rotation they have; list B is not
// touched.
void RestoreRestPositions(Task3MFA* task) {
  if (task == nullptr || task->skeleton == nullptr || task->listACount <= 0 || task->listAJoint == nullptr)
    return;
  for (int32_t i = 0; i < task->listACount; ++i) {
    const int32_t j = task->listAJoint[i];
    if (j == -1 || !HasJointMatrix(task->skeleton, j)) continue;
    const Matrix4& rest = task->listAElements[i].restMatrix;
    Matrix4& m = task->skeleton->localMatrices[j];
    m.at(3, 0) = rest.at(3, 0);
    m.at(3, 1) = rest.at(3, 1);
    m.at(3, 2) = rest.at(3, 2);
    m.at(3, 3) = 1.0f;
  }
}

// The reverse of RestoreRestPositions, for both lists: the live translations become the rest ones,
// while the rest rotations stay as bound. For an element of kind 2 the position offset must be 0
// at this moment, or it becomes part of the rest and the next update adds it a second time.
void CaptureRestPositions(Task3MFA* task) {
  if (task == nullptr) return;
  auto capture = [task](int32_t count, const int16_t* joints, JointElement* elements) {
    if (joints == nullptr || elements == nullptr) return;
    for (int32_t i = 0; i < count; ++i) {
      if (joints[i] == -1 || !HasJointMatrix(task->skeleton, joints[i])) continue;
      for (int c = 0; c < 4; ++c)
        elements[i].restMatrix.at(3, c) = task->skeleton->localMatrices[joints[i]].at(3, c);
    }
  };
  capture(task->listACount, task->listAJoint, task->listAElements);
  capture(task->listBCount, task->listBJoint, task->listBElements);
}

// ---------------------------------------------------------------------------
// Keys

int32_t SetElementARotationKey(Task3MFA* task, int32_t id, const uint8_t* data, int32_t duration) {
  // The answer is the number of bytes the key takes, given even when the element is missing, so a
  // caller can step past keys for absent joints.
  JointElement* e = FindElementA(task, id);
  if (e != nullptr) {
    // The duration is cut to 16 signed bits. With 0 or a negative value the next update lands on
    // the target at once.
    e->angleDuration() = float(int16_t(duration));
    e->angleElapsed() = 0.0f;
    e->angleTarget() = kNeutral;
  }
  const uint32_t w = LoadLE32(data);
  // Gathers the three packed angles with the first on top: 10 bits at 22..31, 11 bits at 11..21
  // and 11 bits at 0..10.
  const uint32_t v =
      ExtractBitField(w, 31, 9, 10) | ExtractBitField(w, 21, 20, 11) | ExtractBitField(w, 10, 31, 11);
  if (e != nullptr) {
    // Each field is aligned to the top of a 16-bit angle, where 65536 is a full turn. A key word
    // of 0x200 sets bit 31 of v, so the first angle is 0x8000, half a turn.
    const BinaryAngle angles[3] = {(v >> 16) & 0xFFC0, (v >> 6) & 0xFFE0, (v << 5) & 0xFFFF};
    // Going through a matrix gives the target the same Euler form as the rest angles, which
    // BindElement gets from the same function.
    Matrix4 m;
    MatrixRotationEulerBinary(&m, angles);
    Vector4 t = e->angleTarget();
    EulerAnglesXYZFromMatrix(m, &t);
    e->angleTarget() = {t.x, t.y, t.z, 1.0f};
    // Starting from the current angles keeps the joint from jumping when a key interrupts an
    // unfinished turn.
    e->angleStart() = e->angleCurrent();
  }
  return 4;
}

int32_t SetElementAPositionKey(Task3MFA* task, int32_t id, const uint8_t* data, int32_t duration) {
  JointElement* e = FindElementA(task, id);
  // Only kind 2 takes position keys; for other elements the 6 bytes are just passed over.
  if (e == nullptr || e->kind != 2) return 6;
  e->positionElapsed() = 0.0f;
  e->positionDuration() = float(int16_t(duration));
  // A move starts from the previous key's target, not from the point reached so far, so an
  // unfinished move is taken as complete. Both copies must come before the decode overwrites the
  // target.
  e->positionStart() = e->positionTarget();
  e->positionCurrent() = e->positionTarget();
  DecodeInt16Triple(data, &e->positionTarget());
  return 6;
}

int32_t SetElementBRotationKey(Task3MFA* task, int32_t id, const uint8_t* data, int32_t duration) {
  JointElement* e = FindElementB(task, id);
  if (e == nullptr) return 3;
  e->angleDuration() = float(int16_t(duration));
  e->angleElapsed() = 0.0f;
  e->angleTarget() = kNeutral;
  float* start = &e->angleStart().x;
  float* target = &e->angleTarget().x;
  const float* current = &e->angleCurrent().x;
  for (int k = 0; k < 3; ++k) {
    const float c = current[k];
    start[k] = c;
    // The signed byte becomes the high byte of a 16-bit angle: 64 gives 16384 units, a quarter
    // turn, and -128 gives minus half a turn.
    const float t = float(int32_t(int8_t(data[k])) * 256) * kByteAngleScale;
    target[k] = t;
    // Shifts the start by a full turn when the direct way is longer than half a turn, so the blend
    // takes the shorter one. From 3.117 (byte 127) to -3.117 (byte -127) the start becomes -3.166,
    // and the finger turns 0.049 radians instead of 6.234.
    if (t > c && t - c > kJointHalfTurn) {
      start[k] = c + kJointAngleBias;
    } else if (t <= c && c - t > kJointHalfTurn) {
      start[k] = c - kJointAngleBias;
    }
  }
  return 3;
}

// ---------------------------------------------------------------------------
// Update

namespace {

void AdvanceChannel(float* elapsed, float duration, float step, Vector4* start, const Vector4& target,
                    Vector4* current) {
  // The clock stops once it has passed the duration. With duration 4 and step 1 the ratios are
  // 0.25, 0.5 and 0.75, the fourth update gives the target exactly, and the fifth also moves the
  // start there.
  if (!(*elapsed > duration)) *elapsed = *elapsed + step;
  if (*elapsed > duration) {
    *start = target;
    *current = target;
  } else if (*elapsed == duration) {
    *current = target;
  } else {
    // Reached only while elapsed is below the duration, so for a clock started at 0 the divisor is
    // above 0 and the ratio below 1.
    const float t = *elapsed / duration;
    Vec4Lerp(current, target, *start, t);
  }
}

// One frame of the element's angle: at 60 Hz a whole frame, else the
// display's frame step.
void AdvanceAngle(JointElement* e, float frameStep) {
  const bool fifty = gDisplayTiming.frameRate == 50 || gDisplayTiming.frameRate == 25;
  const float angleStep = !fifty && gDisplayTiming.frameRate == 60 ? 1.0f : frameStep;
  AdvanceChannel(&e->angleElapsed(), e->angleDuration(), angleStep, &e->angleStart(), e->angleTarget(),
                 &e->angleCurrent());
}

Matrix4 AngleRotation(const JointElement& e) {
  Matrix4 r;
  MatrixRotationEulerVector(&r, e.angleCurrent());
  return r;
}

// Each element of a joint list whose joint is set (-1 marks none).
template <typename Step>
void ForEachListedElement(int32_t count, const int16_t* joints, JointElement* elements, Step step) {
  // The step receives the element and its joint index; the index is not checked against the
  // skeleton here, so each step tests HasJointMatrix itself.
  if (count <= 0 || joints == nullptr || elements == nullptr) return;
  for (int32_t k = 0; k < count; ++k) {
    if (joints[k] != -1) step(elements[k], int32_t(joints[k]));
  }
}

}  // namespace

void Task3MFAUpdate(Task3MFA* task) {
  if (task == nullptr) return;
  SkeletonModel* s = task->skeleton;
  const float frameStep = gDisplayTiming.frameStep;
  // List A's elements of kind 2 move their joint as well as turning it.
  ForEachListedElement(task->listACount, task->listAJoint, task->listAElements,
                       [&](JointElement& e, int32_t j) {
                         // The clocks run before the matrix test, so a key keeps its timing even
                         // while the joint has no matrix to write.
                         AdvanceAngle(&e, frameStep);
                         if (e.kind == 2)
                           AdvanceChannel(&e.positionElapsed(), e.positionDuration(), frameStep,
                                          &e.positionStart(), e.positionTarget(), &e.positionCurrent());
                         if (!HasJointMatrix(s, j)) return;
                         const Matrix4 r = AngleRotation(e);
                         Matrix4& m = s->localMatrices[j];
                         // List A's angles are absolute, having started from the rest angles, so
                         // they replace the rotation rows without the rest matrix. Row 3 is left
                         // as it is for kinds other than 2.
                         for (int row = 0; row < 3; ++row)
                           for (int c = 0; c < 4; ++c) m.at(row, c) = r.at(row, c);
                         if (e.kind == 2) {
                           // The offset is added to the stored rest translation, not to the live
                           // one, so it does not build up from frame to frame.
                           m.at(3, 0) = e.restMatrix.at(3, 0) + e.positionCurrent().x;
                           m.at(3, 1) = e.restMatrix.at(3, 1) + e.positionCurrent().y;
                           m.at(3, 2) = e.restMatrix.at(3, 2) + e.positionCurrent().z;
                           m.at(3, 3) = 1.0f;
                         }
                       });
  ForEachListedElement(task->listBCount, task->listBJoint, task->listBElements,
                       [&](JointElement& e, int32_t j) {
                         AdvanceAngle(&e, frameStep);
                         if (!HasJointMatrix(s, j)) return;
                         // List B's angles are relative to the rest pose: with row vectors the
                         // finger turns first and the rest transform follows. The product's
                         // translation is the rest translation, so the whole local matrix is
                         // rebuilt each update.
                         SdkMatrixMultiply(&s->localMatrices[j], AngleRotation(e), e.restMatrix);
                       });
}
