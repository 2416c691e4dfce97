/*
 * Answers the effect queue's questions about actors by looking the actor up in the table on each
 * call; no actor or model pointer is kept between calls. Node queries go through ActorModel, and a
 * missing actor, task or model ends in -1 for a search and the identity for a matrix. The queue
 * reaches this code through gEffectAttachments once InstallMatchEffectAttachments has set it.
 */
#include "match/effect_attachments.h"

#include <cstring>
#include <iterator>

#include "engine/foundation/static_tables.h"
#include "engine/math/matrix.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/events/task_s4at.h"
#include "match/motion/task_cmmd.h"
#include "match/task_tags.h"
#include "render/models/skeleton_model.h"

namespace {

MatchEffectAttachments gMatchEffectAttachments;

SkeletonModel* ActorModel(uint32_t actor) {
  // The index is compared unsigned and before the table is read, so a value such as 0xFFFFFFFF, a
  // -1 that was cast, gives null instead of a look-up.
  Actor* a = actor < uint32_t(kActorTableSize) ? GetActorTableEntry(int32_t(actor)) : nullptr;
  const TaskCMMD* cmmd = a != nullptr ? PayloadOf<TaskCMMD>(&a->taskRoot, kTagCMMD) : nullptr;
  return cmmd != nullptr ? cmmd->model : nullptr;
}

// Node `node`'s matrix; the identity for a node the model does not have.
void ModelNodeMatrix(uint32_t actor, int32_t node, Matrix4* out) {
  SkeletonModel* model = ActorModel(actor);
  if (model == nullptr || model->worldMatrices == nullptr || node < 0 || node >= model->BoneCount()) {
    MatrixIdentity(out);
    return;
  }
  *out = model->worldMatrices[node];
}

}  // namespace

bool MatchEffectAttachments::ActorPresent(uint32_t actor) {
  return actor < uint32_t(kActorTableSize) && GetActorTableEntry(int32_t(actor)) != nullptr;
}

float MatchEffectAttachments::ActorYaw(uint32_t actor) {
  const Actor* a = actor < uint32_t(kActorTableSize) ? GetActorTableEntry(int32_t(actor)) : nullptr;
  return a != nullptr ? a->facingAngle : 0.0f;
}

int32_t MatchEffectAttachments::FindNode(uint32_t actor, const char* name) {
  SkeletonModel* model = ActorModel(actor);
  return model != nullptr ? model->FindBoneByName(name) : -1;
}

void MatchEffectAttachments::NodeWorldMatrix(uint32_t actor, int32_t node, Matrix4* out) {
  ModelNodeMatrix(actor, node, out);
}

void MatchEffectAttachments::NodeMatrix(uint32_t actor, int32_t node, Matrix4* out) {
  ModelNodeMatrix(actor, node, out);
}

int32_t MatchEffectAttachments::FindBoneSlotNode(uint32_t actor, uint32_t slot) {
  // Only slots 0..50 have a name; a higher slot places nothing.
  if (slot >= std::size(BoneSlotNames)) return -1;
  // The buffer is one zeroed byte longer than the name field, so a name that fills the whole field
  // still ends in a zero for FindNode.
  char name[sizeof(Name16) + 1] = {};
  std::memcpy(name, BoneSlotNames[slot].text, sizeof(Name16));
  return FindNode(actor, name);
}

bool MatchEffectAttachments::StageObjectPresent(uint32_t) { return false; }

bool MatchEffectAttachments::ObjectPosition(uintptr_t, Vector4*) { return false; }

bool MatchEffectAttachments::ObjectBoneMatrix(uintptr_t, uint32_t, Matrix4*) { return false; }

int32_t MatchEffectAttachments::TaskActorIndex(TaskBase* task) {
  // The tag is what makes the downcast below valid, so it has to be tested first.
  if (task == nullptr || task->tag != kTagS4AT) return -1;
  const Actor* character = static_cast<TaskS4AT*>(task)->character;
  // A negative index must be refused before the mask: -1 & 0xFF would come out as 255.
  if (character == nullptr || character->tableIndex < 0) return -1;
  return character->tableIndex & 0xFF;
}

int32_t MatchEffectAttachments::StageObjectIndexOf(void*) { return -1; }

void InstallMatchEffectAttachments() { gEffectAttachments = &gMatchEffectAttachments; }

void RemoveMatchEffectAttachments() {
  // The pointer is cleared only while it still names this object, so attachments installed by
  // other code in the meantime stay in place.
  if (gEffectAttachments == &gMatchEffectAttachments) gEffectAttachments = nullptr;
}
