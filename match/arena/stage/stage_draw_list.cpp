/*
 * Draws a stage's objects in five lists, each a job handler that picks its objects by part-record
 * flags when it is constructed. Run then works from the stored indices: BeginDraw saves the
 * thread's render words and sets blend state, DrawObjects draws, and EndDraw puts the words back.
 * The lists hold object numbers and a pointer to the stage, so they rely on the stage outliving
 * them.
 */
#include "match/arena/stage/stage_draw_list.h"

#include <new>

#include "match/arena/stage/task_gstg.h"
#include "render/context/render_interface.h"
#include "render/renderer.h"
#include "render/views/draw_manager.h"
#include "render/views/render_settings_words.h"

// The part member gets the address of the job handler's own enabled word, so both bases work on
// one switch.
StageDrawList::StageDrawList(TaskgSTG* stage, HandlerGroup group, uint32_t tag)
    : JobHandler(group, 1, 0), StagePartMember(tag, &this->JobHandler::enabled), stage(stage) {
  payload = this;
}

void StageDrawList::Run() {
  if (GetThreadRenderWordB(gRenderer.load()) != 0) return;
  BeginDraw();
  DrawObjects();
  EndDraw();
}

// Must run before DrawListedObjects, which hands the savedDrawWord captured here to each object it
// draws.
void StageDrawList::BeginDraw() {
  RenderInterface* ri = gRenderInterface;
  SetDepthEnable(ri, 1);
  SetAlphaBlendEnable(ri, 1);
  SetAlphaTestEnable(ri, 1);
  SetAlphaFunc(ri, 5);
  SetAlphaRef(ri, 1);
  SetBlendMode(ri, 0);
  savedContextWord = GetThreadRenderWordC(gRenderer.load());
  savedDrawWord = ThreadRenderWordAB();
  savedStateWord = ThreadRenderWordA();
}

// The three saved words are restored, but blending and alpha test are set to off whatever they
// were before. Depth, alpha function, reference and blend mode are left as BeginDraw set them.
void StageDrawList::EndDraw() {
  RenderInterface* ri = gRenderInterface;
  SetAlphaBlendEnable(ri, 0);
  SetAlphaTestEnable(ri, 0);
  SetThreadRenderWordC(gRenderer.load(), savedContextWord);
  ThreadRenderWordAA(savedDrawWord);
  StoreThreadRenderWordA(savedStateWord);
}

void StageDrawList::DrawListedObjects(int32_t pass) {
  int32_t last = -1;
  for (uint16_t k = 0; k < objectCount; ++k) {
    int32_t i = objectIndex[k];
    int32_t m = stage->registryIndex[i];
    // The helper is called when the registry index changes, not per object: indices 4, 4, 7, 4
    // give calls for 4, 7 and 4. Keeping equal indices next to each other saves calls.
    if (m != last) {
      if (gRingDrawHelper != nullptr) gRingDrawHelper(m, 1, 1);
      last = m;
    }
    stage->DrawStageObject(i, pass, savedDrawWord);
  }
}

void CollectStageObjects(StageDrawList* list, DrawListKind kind) {
  list->objectCount = 0;
  TaskgSTG* stage = list->stage;
  uint16_t found[kStageObjectCount];
  uint16_t count = 0;
  // At most one entry is added per object, so found cannot overflow, and the list's objectIndex
  // needs room for kStageObjectCount entries.
  for (int32_t i = 0; i < kStageObjectCount; ++i) {
    if (stage->nodeA[i] == nullptr) continue;
    const StagePartRecord* r = ClassifyIndex(stage, i);
    // Common to the five kinds: an object needs 0x80 set in flagsB, with 0x80 in flagsA and 0x08
    // in flagsB both clear.
    if ((r->flagsA & 0x80) || !(r->flagsB & 0x80) || (r->flagsB & 0x08)) continue;
    bool taken = false;
    // The first four kinds can overlap: flagsA 0x20 with flagsC 0x08 puts an object in both SDTR
    // and CSDP. SDL0 takes those that none of the four wants, since 0x60 covers 0x20 and 0x40, and
    // 0x0E covers 0x08 and 0x06; a new kind's bit must be added there too.
    switch (kind) {
      case DrawListKind::SDTR:
        taken = (r->flagsA & 0x20) != 0;
        break;
      case DrawListKind::SDTA:
        taken = (r->flagsA & 0x40) != 0;
        break;
      case DrawListKind::CSDP:
        taken = (r->flagsC & 0x08) != 0;
        break;
      case DrawListKind::SDPC:
        taken = (r->flagsC & 0x06) != 0;
        break;
      case DrawListKind::SDL0:
        taken = (r->flagsA & 0x60) == 0 && (r->flagsC & 0x0E) == 0;
        break;
    }
    if (taken) found[count++] = uint16_t(i);
  }
  // SDL0 is stored back to front: objects 2, 5, 9 become 9, 5, 2. The other kinds keep ascending
  // order.
  for (uint16_t k = 0; k < count; ++k)
    list->objectIndex[k] = kind == DrawListKind::SDL0 ? found[count - 1 - k] : found[k];
  list->objectCount = count;
}

// The base constructor has stored the stage by the time the body runs, which CollectStageObjects
// needs.
TaskGeneralDrawList::TaskGeneralDrawList(TaskgSTG* stage)
    : StageDrawList(stage, kDrawListGroupGeneral, FourCC("SDL0")) {
  CollectStageObjects(this, DrawListKind::SDL0);
}
TaskSDTR::TaskSDTR(TaskgSTG* stage) : StageDrawList(stage, kDrawListGroupSDTR, FourCC("SDTR")) {
  CollectStageObjects(this, DrawListKind::SDTR);
}
TaskSDTA::TaskSDTA(TaskgSTG* stage) : StageDrawList(stage, kDrawListGroupSDTA, FourCC("SDTA")) {
  CollectStageObjects(this, DrawListKind::SDTA);
}
TaskCSDP::TaskCSDP(TaskgSTG* stage) : StageDrawList(stage, kDrawListGroupCSDP, FourCC("CSDP")) {
  CollectStageObjects(this, DrawListKind::CSDP);
}
TaskSDPC::TaskSDPC(TaskgSTG* stage) : StageDrawList(stage, kDrawListGroupSDPC, FourCC("SDPC")) {
  CollectStageObjects(this, DrawListKind::SDPC);
}

void TaskGeneralDrawList::DrawObjects() {
  uint32_t current[2] = {0, 0};
  GetRenderSplitPair(gDrawManager, &current[0], &current[1]);
  const uint32_t* wanted = GetThreadRenderWordB(gRenderer.load()) != 0 ? kSdl0PairWithWordB : kSdl0PairPlain;
  // The pair is written only when one of its two words differs from the wanted one.
  if (current[0] != wanted[0] || current[1] != wanted[1])
    SetRenderSplitPair(gDrawManager, wanted[0], wanted[1]);
  DrawListedObjects(0);
}

namespace {
// Null storage gives null, which AppendPart skips. The storage must be sized for the same List
// type that is constructed in it.
template <typename List>
List* ConstructList(void* storage, TaskgSTG* stage) {
  return storage != nullptr ? new (storage) List(stage) : nullptr;
}
}  // namespace

TaskGeneralDrawList* ConstructTaskGeneralDrawList(void* storage, TaskgSTG* stage) {
  return ConstructList<TaskGeneralDrawList>(storage, stage);
}
TaskSDTR* ConstructTaskSDTR(void* storage, TaskgSTG* stage) {
  return ConstructList<TaskSDTR>(storage, stage);
}
TaskSDTA* ConstructTaskSDTA(void* storage, TaskgSTG* stage) {
  return ConstructList<TaskSDTA>(storage, stage);
}
TaskCSDP* ConstructTaskCSDP(void* storage, TaskgSTG* stage) {
  return ConstructList<TaskCSDP>(storage, stage);
}
TaskSDPC* ConstructTaskSDPC(void* storage, TaskgSTG* stage) {
  return ConstructList<TaskSDPC>(storage, stage);
}
