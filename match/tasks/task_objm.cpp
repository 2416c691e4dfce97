/*
 * Animates stage props and turns axial billboards, one step per task visit. For a prop, Construct
 * binds elements to model nodes; each update first has StepObjectFrame fetch a block of frame
 * commands, which RunObjectFrameCommands turns into targets, durations and zeroed clocks.
 * UpdateTaskOBJM then blends the elements, writes their matrices into the model, places it and
 * copies its results out, so commands take effect in the update that reads them. The billboard
 * shares none of this state and rebuilds its drawable's matrix from the view position.
 */
#include "match/tasks/task_objm.h"

#include <cstring>
#include <string>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "match/fighter/keyed_tables.h"
#include "match/stage/stage_anim_data.h"
#include "render/passes/node/model_render_node.h"
#include "render/renderer.h"
#include "render/views/view_camera.h"

namespace {

constexpr Vector4 kObjmRestVector{0.0f, 0.0f, 0.0f, 1.0f};

// count x size in 32 bits; a size that does not fit asks for 0xFFFFFFFF
// bytes (which no heap gives).
uint32_t ObjmArrayBytes(int32_t count, uint32_t size) {
  // The product is taken in 64 bits because a 32-bit one could wrap to a small size that the heap
  // would grant: 0x04000001 items of 64 bytes would come out as 64 bytes.
  const uint64_t bytes = uint64_t(uint32_t(count)) * size;
  return bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(bytes);
}

// Null means either an empty request or a failed one, so Construct also checks modelNodeCount
// before it treats a null matrix array as a failure.
void* ObjmAllocArray(int32_t count, uint32_t size) {
  if (count <= 0) return nullptr;
  return AllocHeapBlock(ObjmArrayBytes(count, size), kAllocArray);
}

template <typename T>
void ObjmFreeArray(T*& array) {
  if (array != nullptr) HeapFree(array, kAllocArray);
  array = nullptr;
}

// Binds the element to node j of the model: its local matrix, and the rest
// matrix from the node's rest angles and position. A node the model lacks
// leaves the element unbound.
void BindObjectElement(ModelInstance* model, ObjectAnimElement* element, int32_t j) {
  Vector4 restPosition, restAngles;
  Matrix4* local = model->LocalMatrices();
  if (local == nullptr || j < 0 || j >= model->NodeCount() ||
      !model->NodeRestRecord(j, &restPosition, &restAngles))
    return;
  // The element points straight into the model's matrix array, so the model must outlive the
  // element's use and keep that array in place.
  element->nodeMatrix = &local[j];
  MatrixFromAngles(&element->restMatrix, restAngles);
  element->restMatrix.at(3, 0) = restPosition.x;
  element->restMatrix.at(3, 1) = restPosition.y;
  element->restMatrix.at(3, 2) = restPosition.z;
  element->restMatrix.at(3, 3) = restPosition.w;
}

float ObjmScaled(int16_t v) { return float(v) * kObjmPositionScale; }

// On frame 0, cuts a duration of exactly one step length to 1. The clock then goes from 0 to 1 in
// the same update, is no longer below the duration, and the element lands on its target without a
// blended step.
void ObjmFirstFrameRule(float* duration, int32_t counter) {
  if (counter < 2 && *duration == kObjmStepLength) *duration = 1.0f;
}

}  // namespace

TaskOBJM::TaskOBJM(int32_t id, uint32_t a, uint32_t b, ModelInstance* instance)
    : TaskBase(FourCC("OBJM")), animationId(id), parameterA(a), parameterB(b), model(instance) {
  Construct();
}

TaskOBJM::TaskOBJM(uint32_t id, uint32_t a, uint32_t b, ModelRenderNode* node)
    : TaskBase(FourCC("OBJM")), animationId(int32_t(id)), parameterA(a), parameterB(b), model(nullptr) {
  // The wrapper lives in the task and model points at it, so it must be filled before Construct
  // reads it, and the task must stay at its address.
  spriteModel_ = SpriteModelInstance(node);
  model = &spriteModel_;
  Construct();
}

void TaskOBJM::Construct() {
  payload = this;
  stageData = gStageDataHolder;
  // Without a model elementCount stays 0, and UpdateTaskOBJM returns at once.
  if (model == nullptr) return;
  modelNodeCount = model->NodeCount();
  // One more than the last entry whose key the model knows.
  int32_t count = 0;
  // Elements are numbered by key table entry, not by model node, and node commands use that
  // number. If the model knows only entries 0 and 3, count becomes 4 and elements 1 and 2 stay
  // unbound.
  for (int32_t i = 0; kObjectNodeKeyTable[i].second != -1; ++i)
    if (model->FindNodeByKey(kObjectNodeKeyTable[i].key) != -1) count = i + 1;
  const bool anyKey = count != 0;
  // A model that knows none of the keys still gets one element, bound to node 0 below, so the root
  // commands have something to move.
  if (!anyKey) count = 1;
  matrixCopyA = static_cast<Matrix4*>(ObjmAllocArray(modelNodeCount, uint32_t(sizeof(Matrix4))));
  matrixCopyB = static_cast<Matrix4*>(ObjmAllocArray(modelNodeCount, uint32_t(sizeof(Matrix4))));
  elements = static_cast<ObjectAnimElement*>(ObjmAllocArray(count, uint32_t(sizeof(ObjectAnimElement))));
  if (elements == nullptr || (modelNodeCount > 0 && (matrixCopyA == nullptr || matrixCopyB == nullptr))) {
    // Without its arrays the task must not run: it keeps no elements.
    EngineLog().error("'OBJM' {}: no room for {} elements and {} node matrices", animationId, count,
                      modelNodeCount);
    ObjmFreeArray(matrixCopyA);
    ObjmFreeArray(matrixCopyB);
    ObjmFreeArray(elements);
    return;
  }
  elementCount = count;
  // The heap block is raw memory, so each element needs its values before the bind loop; one that
  // the loop passes over keeps an identity rest matrix and no node.
  for (int32_t i = 0; i < count; ++i) {
    InitPoseBlock(&elements[i].pose);
    MatrixIdentity(&elements[i].restMatrix);
    elements[i].nodeMatrix = nullptr;
  }
  for (int32_t i = 0; kObjectNodeKeyTable[i].second != -1; ++i) {
    const int32_t j = model->FindNodeByKey(kObjectNodeKeyTable[i].key);
    if (j != -1 && i < count) BindObjectElement(model, &elements[i], j);
  }
  if (!anyKey) BindObjectElement(model, &elements[0], 0);
  int32_t bound = 0;
  for (int32_t i = 0; i < count; ++i) bound += elements[i].nodeMatrix != nullptr ? 1 : 0;
  EngineLog().debug("'OBJM' {}: " LOGLINE_OBJM_ELEMENTS({}, {}, {}), animationId, count, modelNodeCount,
                    bound);
}

TaskOBJM::~TaskOBJM() { DestroyTaskOBJM(this); }

void DestroyTaskOBJM(TaskOBJM* task) {
  if (task == nullptr) return;
  ObjmFreeArray(task->matrixCopyA);
  ObjmFreeArray(task->matrixCopyB);
  ObjmFreeArray(task->elements);
}

void TaskOBJM::Visit() { UpdateTaskOBJM(this); }

TaskOBJM* DeleteTaskOBJM(TaskOBJM* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

// Advances the animation by one update, two counts to a frame: counter 6 fetches frame 3, 7 only
// counts on, 8 fetches frame 4. At the end the counter is not advanced, so the next update asks
// for the same frame again.
int32_t StepObjectFrame(TaskOBJM* task) {
  if (task->animationId == -1) return 0;
  if ((task->halfFrameCounter & 1) != 0) {
    task->halfFrameCounter += 1;
    return 0;
  }
  // A jump goes round again, so the target frame's commands still run in this update. The limit
  // stops data whose jumps lead back to each other.
  for (int32_t jumps = 0;; ++jumps) {
    if (task->animationId == kObjmCountedAnimation) gCountedAnimationFetches += 1;
    const MotionBlock block = FindMotionBlock(task->stageData, task->animationId, int32_t(task->parameterA),
                                              int32_t(task->parameterB), task->halfFrameCounter >> 1);
    if (block.status == MotionBlockStatus::kEnd) return -1;
    task->halfFrameCounter += 1;
    if (block.status != MotionBlockStatus::kFound || block.data == nullptr || block.length == 0) return 0;
    const uint8_t* data = block.data;
    const uint32_t size = block.length;
    const int32_t counter = task->halfFrameCounter - 1;
    // A first byte with the top bit set announces a header and gives its length in the low seven
    // bits: 0x83 means three header bytes, with the commands starting at byte 4.
    if (data[0] < 0x80) {
      RunObjectFrameCommands(task, data, size, counter);
      return 0;
    }
    // The header: jumps restart the animation at their frame; other header
    // commands are stepped over by the length table.
    int32_t n = data[0] & 0x7F;
    uint32_t at = 1;
    int32_t jumpTo = -1;
    while (n > 0 && at < size) {
      const uint8_t code = data[at];
      if (code == kObjmJumpByte) {
        if (at + 1 >= size) break;
        jumpTo = data[at + 1];
        break;
      }
      if (code == kObjmJumpWord) {
        if (at + 2 >= size) break;
        jumpTo = LoadLE16(data + at + 1);
        break;
      }
      // The table is indexed by command code, and its lengths include the code byte, since both
      // the remaining count and the position move by them.
      const int32_t length = block.base != nullptr ? block.base[code] : 0;
      if (length <= 0) break;  // a length of 0 would never end the header
      n -= length;
      at += uint32_t(length);
    }
    if (jumpTo < 0) {
      RunObjectFrameCommands(task, data, size, counter);
      return 0;
    }
    EngineLog().debug("'OBJM' {}: " LOGLINE_OBJM_FRAME_JUMPS({}, {}), task->animationId, counter >> 1,
                      jumpTo);
    // A jump to frame 5 sets 10, and the next pass fetches 10 >> 1 = 5. If the jump limit ends the
    // loop, the next update goes on from this count.
    task->halfFrameCounter = jumpTo * 2;
    if (jumps + 1 >= kObjmMaxJumps) {
      EngineLog().warn("'OBJM' {}: more than {} jumps in one update", task->animationId, kObjmMaxJumps);
      return 0;
    }
  }
}

// Walks the commands in order; they only set targets, durations and clocks, and the motion is left
// to UpdateTaskOBJM. A command cut short by the end of the block, an unknown code or a pose that
// has run ends the walk, and whatever was set before it stands.
int32_t RunObjectFrameCommands(TaskOBJM* task, const uint8_t* block, uint32_t size, int32_t counter) {
  if (block == nullptr || size == 0 || task->elementCount <= 0) return 0;
  uint32_t start = 0;
  if ((block[0] & 0x80) != 0) start = uint32_t(block[0] & 0x7F) + 1;
  if (start >= size) return 0;
  const uint8_t* area = block + start;
  const int32_t length = int32_t(size - start);
  ObjectAnimElement* root = &task->elements[0];
  std::string ran;  // the commands run, for the debug log
  int32_t offset = 0;
  while (offset < length - 1) {
    const uint8_t* c = area + offset;
    const int32_t left = length - offset;
    const uint8_t code = c[0];
    if (code == kObjmCmdMoveRoot || code == kObjmCmdRetarget) {
      if (left < 8) break;
      // A move starts from where the root is now. A retarget keeps the earlier start position, and
      // with the clock back at 0 the blend runs from there to the new target.
      if (code == kObjmCmdMoveRoot) {
        root->startPosition().x = root->currentPosition().x;
        root->startPosition().y = root->currentPosition().y;
        root->startPosition().z = root->currentPosition().z;
      }
      root->targetPosition().x = ObjmScaled(int16_t(LoadLE16(c + 2)));
      root->targetPosition().y = ObjmScaled(int16_t(LoadLE16(c + 4)));
      root->targetPosition().z = ObjmScaled(int16_t(LoadLE16(c + 6)));
      // The byte holds the duration less one: for a move, 0 gives 2 updates and 3 gives 8; for a
      // retarget, they give 1 and 4 step lengths.
      root->positionDuration() =
          code == kObjmCmdMoveRoot ? float((c[1] + 1) * 2) : float(c[1] + 1) * kObjmStepLength;
      ObjmFirstFrameRule(&root->positionDuration(), counter);
      root->positionClock() = 0.0f;
      ran += fmt::format(" {:02x}", code);
      offset += 8;
    } else if (code == kObjmCmdMoveNode) {
      if (left < 9) break;
      const int32_t k = c[1];
      // An index past the elements changes nothing, but its 9 bytes are still stepped over so that
      // the next command is read from its start.
      if (k < task->elementCount) {
        ObjectAnimElement* e = &task->elements[k];
        e->startPosition().x = e->currentPosition().x;
        e->startPosition().y = e->currentPosition().y;
        e->startPosition().z = e->currentPosition().z;
        // Node targets are offsets from the node's rest position, while root targets are used as
        // they stand: a rest x of 10 and a scaled offset of 2 give 12.
        e->targetPosition().x = e->restMatrix.at(3, 0) + ObjmScaled(int16_t(LoadLE16(c + 3)));
        e->targetPosition().y = e->restMatrix.at(3, 1) + ObjmScaled(int16_t(LoadLE16(c + 5)));
        e->targetPosition().z = e->restMatrix.at(3, 2) + ObjmScaled(int16_t(LoadLE16(c + 7)));
        e->positionDuration() = float((c[2] + 1) * 2);
        ObjmFirstFrameRule(&e->positionDuration(), counter);
        e->positionClock() = 0.0f;
        ran += fmt::format(" {:02x}:{}", code, k);
      }
      offset += 9;
    } else if (code == kObjmCmdMoveRootFloat) {
      if (left < 14) break;
      root->startPosition().x = root->currentPosition().x;
      root->startPosition().y = root->currentPosition().y;
      root->startPosition().z = root->currentPosition().z;
      root->targetPosition().x = LoadLEFloat(c + 2) * kObjmPositionScale;
      root->targetPosition().y = LoadLEFloat(c + 6) * kObjmPositionScale;
      root->targetPosition().z = LoadLEFloat(c + 10) * kObjmPositionScale;
      root->positionDuration() = float(c[1] + 1) * kObjmStepLength;
      ObjmFirstFrameRule(&root->positionDuration(), counter);
      root->positionClock() = 0.0f;
      ran += fmt::format(" {:02x}", code);
      offset += 14;
    } else if (code <= kObjmLastPoseCode) {
      if (root->nodeMatrix == nullptr) {
        offset += 8;  // an unbound root passes the pose over
        continue;
      }
      if (left < 25) break;
      // The code itself carries the duration: code 0 gives 2 updates, and each higher code adds 2.
      root->rotationDuration() = root->positionDuration() = float((code + 1) * 2);
      root->rotationClock() = root->positionClock() = 0.0f;
      ObjmFirstFrameRule(&root->rotationDuration(), counter);
      ApplyObjectPoseCommand(task, c + 1, root);
      ran += fmt::format(" pose from ({:.2f}, {:.2f}, {:.2f}) to ({:.2f}, {:.2f}, {:.2f}) in {}",
                         root->startAngles().x, root->startAngles().y, root->startAngles().z,
                         root->targetAngles().x, root->targetAngles().y, root->targetAngles().z,
                         root->rotationDuration());
      break;
    } else {
      break;
    }
  }
  EngineLog().debug("'OBJM' {}: " LOGLINE_OBJM_FRAME_RUNS({}, {}), task->animationId, counter >> 1, ran);
  return 0;
}

void ApplyObjectPoseCommand(TaskOBJM*, const uint8_t* data, ObjectAnimElement* e) {
  e->startPosition() = e->currentPosition();
  e->targetPosition().x = LoadLEFloat(data + 0) * kObjmPositionScale;
  e->targetPosition().y = LoadLEFloat(data + 4) * kObjmPositionScale;
  e->targetPosition().z = LoadLEFloat(data + 8) * kObjmPositionScale;
  for (int a = 0; a < 3; ++a) {
    const float current = e->currentAngles()[a];
    const float target = LoadLEFloat(data + 12 + 4 * a);
    e->targetAngles()[a] = target;
    float start = current;
    // Takes the shorter way round by shifting the start a full turn, so the motion still ends
    // exactly on the target. In turns, going from -0.45 to 0.45 is a gap of 0.9, so the start
    // becomes 0.55 and the angle moves back by 0.1.
    if (target > current && target - current > kObjmHalfTurn) {
      start = current + kObjmFullTurn;
    } else if (target <= current && current - target > kObjmHalfTurn) {
      start = current - kObjmFullTurn;
    }
    e->startAngles()[a] = start;
  }
}

void UpdateTaskOBJM(TaskOBJM* task) {
  if (task == nullptr || task->elementCount <= 0) return;
  // At the end of the animation the whole update is skipped: the model keeps its last matrices,
  // and root placement, the model's own update and the copies stop too.
  if (StepObjectFrame(task) == -1) return;
  for (int32_t i = 0; i < task->elementCount; ++i) {
    ObjectAnimElement* e = &task->elements[i];
    // The clock advances before it is compared. With a duration of 2 the first update blends at
    // 0.5 and the second lands on the target; with 0 the clock is already past it, so the division
    // is not reached.
    if (!(e->rotationClock() > e->rotationDuration())) e->rotationClock() = e->rotationClock() + 1.0f;
    if (e->rotationClock() < e->rotationDuration()) {
      const float f = e->rotationClock() / e->rotationDuration();
      Vec4Lerp(&e->currentAngles(), e->startAngles(), e->targetAngles(), 1.0f - f);
    } else {
      e->startAngles() = e->targetAngles();
      e->currentAngles() = e->targetAngles();
    }
    Matrix4 local;
    MatrixFromAngles(&local, e->currentAngles());
    e->localRotation() = local;
    Matrix4 n;
    SdkMatrixMultiply(&n, local, e->restMatrix);
    // Twelve floats cover the three rotation rows. The translation row is left alone, so a node
    // without position animation keeps its place.
    if (e->nodeMatrix != nullptr) std::memcpy(e->nodeMatrix->m, n.m, 12 * sizeof(float));
    // Element 0 takes its position from the animation in every update, the others only with a
    // non-zero position duration, such as a node move gives.
    if (i == 0 || e->positionDuration() != 0.0f) {
      if (!(e->positionClock() > e->positionDuration())) e->positionClock() = e->positionClock() + 1.0f;
      if (e->positionClock() < e->positionDuration()) {
        const float f = e->positionClock() / e->positionDuration();
        // Operands and weight are both swapped compared with the angle blend above, which gives
        // the same blend; swapping only one would run the motion backwards.
        Vec4Lerp(&e->currentPosition(), e->targetPosition(), e->startPosition(), f);
      } else {
        e->currentPosition() = e->targetPosition();
      }
      if (e->nodeMatrix != nullptr) {
        e->nodeMatrix->at(3, 0) = e->currentPosition().x;
        e->nodeMatrix->at(3, 1) = e->currentPosition().y;
        e->nodeMatrix->at(3, 2) = e->currentPosition().z;
      }
    }
    e->localRotationCopy() = local;
  }
  ModelInstance* model = task->model;
  if (model == nullptr) return;
  if (Matrix4* world = model->WorldMatrix()) {
    // The placement must be written before UpdateNodeMatrices and the copies taken after it, so
    // that they reflect this update.
    MatrixFromAngles(world, task->rootAngles);
    world->at(3, 0) = task->rootPosition.x;
    world->at(3, 1) = task->rootPosition.y;
    world->at(3, 2) = task->rootPosition.z;
    world->at(3, 3) = task->rootPosition.w;
  }
  model->UpdateNodeMatrices();
  const size_t bytes = size_t(task->modelNodeCount) * sizeof(Matrix4);
  if (bytes != 0 && task->matrixCopyA != nullptr && model->NodeMatricesA() != nullptr)
    std::memcpy(task->matrixCopyA, model->NodeMatricesA(), bytes);
  if (bytes != 0 && task->matrixCopyB != nullptr && model->NodeMatricesB() != nullptr)
    std::memcpy(task->matrixCopyB, model->NodeMatricesB(), bytes);
  if (task->positionOutput != nullptr && task->matrixCopyB != nullptr && task->modelNodeCount > 0) {
    task->positionOutput[0] = task->matrixCopyB[0].at(3, 0);
    task->positionOutput[1] = task->matrixCopyB[0].at(3, 1);
    task->positionOutput[2] = task->matrixCopyB[0].at(3, 2);
  }
}

namespace {

// A stage drawable is ready once it is set up (it has its owner).
bool ObjbDrawableReady(ModelRenderNode* d) { return d != nullptr && d->owner() != nullptr; }

}  // namespace

// The rest matrix is taken once and not refreshed, so the drawable should be set up and in its
// rest placement by now.
TaskOBJB::TaskOBJB(ModelRenderNode* d, uint32_t follow)
    : TaskBase(FourCC("OBJB")), drawable(d), followCurrent(follow) {
  payload = this;
  if (ObjbDrawableReady(d)) {
    restMatrix = d->localMatrix;
  } else {
    MatrixIdentity(&restMatrix);
  }
}

void TaskOBJB::Visit() { TaskOBJBVisit(this); }

// Turns the drawable about row 0 of its local matrix, which is kept along with the translation.
// Row 1 becomes the axis crossed with the direction to the eye, and row 2 is row 1 crossed with
// the axis. With axis (0, 1, 0) and the eye 5 units along z, row 1 is (1, 0, 0) and row 2 starts
// (0, 0, 1), toward the eye.
void TaskOBJBVisit(TaskOBJB* task) {
  if (task == nullptr || !ObjbDrawableReady(task->drawable)) return;
  ViewCamera* view = GetThreadRenderWordA(gRenderer.load());
  if (view == nullptr) return;
  ModelRenderNode* d = task->drawable;
  Matrix4& m = d->localMatrix;
  if (task->followCurrent == 0) m = task->restMatrix;
  Vector4 eye{};
  view->GetPosition(&eye);
  const float ax = m.at(0, 0), ay = m.at(0, 1), az = m.at(0, 2);
  const float dx = eye.x - m.at(3, 0), dy = eye.y - m.at(3, 1), dz = eye.z - m.at(3, 2);
  Vector4 n{ay * dz - az * dy, az * dx - ax * dz, ax * dy - ay * dx, 0.0f};
  Vec3Normalize(&n);
  m.at(1, 0) = n.x;
  m.at(1, 1) = n.y;
  m.at(1, 2) = n.z;
  m.at(1, 3) = 0.0f;
  m.at(2, 0) = n.y * az - n.z * ay;
  m.at(2, 1) = n.z * ax - n.x * az;
  m.at(2, 2) = n.x * ay - n.y * ax;
  m.at(2, 3) = 1.0f;
  // The base is what the drawable hangs from: its parent's attachment
  // matrix, the identity for a root.
  Matrix4 base;
  if (d->parent != nullptr) {
    d->parent->GetAttachMatrix(&base, d->attachIndex);
  } else {
    MatrixIdentity(&base);
  }
  // The world matrix is built from the local one, so this has to follow the row changes.
  SdkMatrixMultiply(&d->worldMatrix, base, m);
}
