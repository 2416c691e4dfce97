/*
 * Plays a timeline of stage drawables. The constructor turns the durations into running end times,
 * and the drawing side relies on that table to turn the current time into an entry. The frame
 * handler only moves the time and the job handler only reads it, so the two meet in currentTime
 * alone.
 */
#include "match/tasks/stage_anim_object.h"

#include "match/arena/stage/stage_draw_list.h"
#include "match/arena/stage/stage_globals.h"
#include "match/arena/stage/stage_node_ports.h"
#include "match/arena/stage/task_gstg.h"
#include "match/light_set_registry.h"
#include "render/context/render_interface.h"
#include "render/display_timing.h"
#include "render/renderer.h"

StageAnimObject::StageAnimObject(TaskgSTG* stage, int32_t count, const int32_t* indices,
                                 const int32_t* durations, HandlerGroup drawGroup, uint32_t initialEnabled)
    : StageAnimFramePart(initialEnabled), StageAnimJobPart(drawGroup, initialEnabled), arena(stage) {
  sharedEntryIndex = LockedListIndexOf(gBootRegistry, kFlipbookSharedKey);
  // More than 24 entries would run past the tables: the first 24 are kept.
  const int32_t n = count < 0 ? 0 : (count > kStageAnimPairLimit ? kStageAnimPairLimit : count);
  entryCount = uint8_t(n);
  totalTime = 0;
  for (int32_t i = 0; i < n; ++i) {
    const uint16_t d = uint16_t(durations[i]);
    // Durations 10, 5 and 20 give the end times 10, 15 and 35 and a total of 35. The sums are kept
    // in 16 bits.
    entryEnd[i] = uint16_t(d + (i > 0 ? entryEnd[i - 1] : 0));
    entryIndex[i] = uint16_t(indices[i]);
    totalTime = uint16_t(totalTime + d);
  }
  currentTime = 0;
}

void StageAnimObject::Advance() {
  const int64_t n = int64_t(gDisplayTiming.frameStep);
  const uint16_t t = uint16_t(currentTime + uint32_t(n));
  // Reaching the total drops the excess: with a total of 35, time 34 and a step of 3 the next time
  // is 0, not 2. An empty timeline stays at 0.
  currentTime = t >= totalTime ? 0 : t;
}

int32_t ArenaFlipbookEntry(const StageAnimObject* o) {
  if (o == nullptr || o->entryCount == 0) return -1;
  // The comparison is strict, so with ends 10, 15 and 35 time 9 gives entry 0 and time 10 gives
  // entry 1.
  for (int32_t i = 0; i < o->entryCount; ++i)
    if (o->currentTime < o->entryEnd[i]) return i;
  return o->entryCount - 1;
}

void StageAnimObject::Draw() {
  const int32_t entry = ArenaFlipbookEntry(this);
  if (entry < 0 || arena == nullptr) return;
  const int32_t sel = entryIndex[entry];
  if (sel >= kStageObjectCount) return;  // past the drawable table
  ModelRenderNode* d = arena->nodeA[sel];
  if (d == nullptr) return;
  const uint32_t mode = GameModeWord.load(std::memory_order_relaxed);
  const bool gated = mode == 1 || mode == 4;
  const StagePartRecord* r = ClassifyIndex(arena, sel);
  if (r == nullptr) return;
  const uint8_t gates = r->gateFlags;
  // Bit 0x04 asks for word A in every mode. Bit 0x01 hides the part in modes 1 and 4, bit 0x02
  // makes those modes depend on word B, and bit 0x08 hides the part outside them.
  if ((gates & 0x04) && DrawEnableWordA.load(std::memory_order_relaxed) == 0) return;
  if ((gates & 0x01) && gated) return;
  if ((gates & 0x02) && gated && DrawEnableWordB.load(std::memory_order_relaxed) == 0) return;
  if ((gates & 0x08) && !gated) return;
  if (GetThreadRenderWordB(gRenderer.load()) != 0) return;
  if (gRingDrawHelper != nullptr) gRingDrawHelper(sharedEntryIndex, 1, 1);
  RenderInterface* ri = gRenderInterface;
  SetBlendMode(ri, 0);
  // Depth write and blend mode are not among the words named here, so the lines after the draw set
  // them back by hand.
  ScopedRenderState state(RenderWord::kAlphaBlendEnable, RenderWord::kAlphaTestEnable, RenderWord::kAlphaRef,
                          RenderWord::kDepthFunc, RenderWord::kAlphaFunc);
  SetAlphaBlendEnable(ri, 1);
  SetAlphaTestEnable(ri, 1);
  SetAlphaRef(ri, 0);
  SetAlphaFunc(ri, 6);
  SetDepthFunc(ri, 6);
  SetDepthWrite(ri, 1);
  const uint8_t flags = r->flagsA;
  if (flags & 0x40) SetAlphaRef(ri, 1);
  if (flags & 0x08) SetDepthWrite(ri, 0);
  if (flags & 0x40) SetBlendMode(ri, 1);
  if (gStageNodePorts.draw != nullptr) gStageNodePorts.draw(d);
  if (flags & 0x40) SetAlphaRef(ri, 80);
  if (flags & 0x08) SetDepthWrite(ri, 1);
  if (flags & 0x40) SetBlendMode(ri, 0);
}
