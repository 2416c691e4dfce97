#include "render/appearance/character_rig.h"

#include <atomic>

#include "engine/core/heap_object.h"

namespace {
std::atomic<uint64_t> gRigCallSequence{0};
}  // namespace

CharacterRig::CharacterRig(const RenderNodeB* value) : modelValue(value) {}
CharacterRig::~CharacterRig() = default;

void CharacterRig::Note(RigOperation op) {
  calledAt[op] = ++gRigCallSequence;
  ++callCount[op];
}

void CharacterRig::Prepare(void*) { Note(kRigPrepare); }
void CharacterRig::CreateParts(void* list, void*) {
  partList = list;
  Note(kRigCreateParts);
}
void CharacterRig::Assemble(void*) { Note(kRigAssemble); }
void CharacterRig::Refresh() { Note(kRigRefresh); }
void CharacterRig::AttachActor(void* a) {
  actor = a;
  Note(kRigAttachActor);
}
void CharacterRig::DrawNode(PassObject* node, uint32_t a, uint32_t b, void* entries, uint32_t count) {
  lastNode = node;
  lastA = a;
  lastB = b;
  lastEntries = entries;
  lastCount = count;
  Note(kRigDrawNode);
}
void CharacterRig::Command(uint32_t a, uint32_t b, void* entries, uint32_t count) {
  lastA = a;
  lastB = b;
  lastEntries = entries;
  lastCount = count;
  Note(kRigCommand);
}

DualCharacterRig::DualCharacterRig(const RenderNodeB* value) : CharacterRig(value) { kind = 1; }

CharacterRig* DeleteCharacterRig(CharacterRig* rig, uint32_t flags) { return DeleteHeapObject(rig, flags); }

void InitRigChainPoints(CharacterRig* rig, const void* partBlock, void* state) {
  if (!rig) return;
  rig->slotTable = partBlock;
  rig->slotOwner = state;
  rig->calledAt[kRigChainPoints] = ++gRigCallSequence;
  ++rig->callCount[kRigChainPoints];
}

void BuildPartDataEntries(CharacterRig* rig, void* partList, void* partBlock, void* participantsOwner) {
  if (!rig) return;
  rig->partList = partList;
  rig->partBlock = partBlock;
  rig->participantsOwner = participantsOwner;
  rig->calledAt[kRigPartData] = ++gRigCallSequence;
  ++rig->callCount[kRigPartData];
}
