/*
 * Walks a table of screens one entry at a time and keeps the position in globals, so it outlasts
 * the sequence object. The constructor enters the entry at ScreenIndex; after that each step waits
 * until the current screen is done, picks the next entry from its result, deletes it and creates
 * the next one. The end comes by flag: a step or EndScreenTable sets endRequested, and OnFrameEnd
 * then deletes the object.
 */
#include "title/screen_table_sequence.h"

#include <cstring>

#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "screens/frontend/flow_sequences.h"
#include "title/title_data.h"
#include "title/title_screens.h"

const ScreenTableEntry* ScreenTable = kTitleScreenTable;
uint32_t ScreenTableLength = kTitleScreenTableLength;
int32_t ScreenIndex = 0;
uint8_t ScreenVisited[kScreenVisitedFlags] = {};
ScreenTableHolder* gScreenTableHolder = nullptr;
ScreenTableSequence* gScreenTableSequence = nullptr;

namespace {

// Entries the walk may use: inside the table and inside the visited flags.
bool ValidScreenIndex(int32_t index) {
  // The sign test comes first, so the casts only see values from 0 up. Both limits count: with a
  // table of 70 entries, index 64 is refused because ScreenVisited has flags 0 to 63.
  return index >= 0 && static_cast<uint32_t>(index) < ScreenTableLength &&
         static_cast<uint32_t>(index) < kScreenVisitedFlags;
}

void DeleteScreen(Screen* screen) { DeleteHeapObject(screen, 1); }

}  // namespace

ScreenTableSequence::ScreenTableSequence() : Sequence(kScreenTableSequenceId, kScreenTableSequenceName) {
  // Index 0 starts a new pass; at another index the flags set under an earlier sequence are kept.
  if (ScreenIndex == 0) std::memset(ScreenVisited, 0, sizeof(ScreenVisited));
  CreateScreenTableHolder();
  EnterScreenEntry(this);
}

ScreenTableSequence::~ScreenTableSequence() {
  if (currentScreen != nullptr) DeleteScreen(currentScreen);
  currentScreen = nullptr;
  DestroyHeapSingleton(gScreenTableHolder,
                       [](ScreenTableHolder* holder) { ReleaseOwnedObject(&holder->owned); });
  if (gScreenTableSequence == this) gScreenTableSequence = nullptr;
}

void ScreenTableSequence::OnAfterFrameGroups() { ScreenTableStep(this); }

void ScreenTableSequence::OnFrameEnd() {
  // The dispatcher does not touch the sequence after this call.
  if (endRequested != 0) DeleteScreenTableSequence(this, 1);
}

ScreenTableSequence* ConstructScreenTableSequence(void* memory) { return new (memory) ScreenTableSequence(); }

void CreateScreenTableHolder() {
  CreateHeapSingleton(gScreenTableHolder, [](void* memory) {
    auto* holder = static_cast<ScreenTableHolder*>(memory);
    holder->owned = nullptr;
    return holder;
  });
}

void EnterScreenEntry(ScreenTableSequence* sequence) {
  if (sequence->currentScreen != nullptr) DeleteScreen(sequence->currentScreen);
  sequence->currentScreen = nullptr;
  // A bad index leaves the sequence without a screen; the next ScreenTableStep meets the same
  // index and asks for the end.
  if (!ValidScreenIndex(ScreenIndex)) {
    EngineLog().error("screen table: index {} outside the table", ScreenIndex);
    return;
  }
  const ScreenTableEntry& e = ScreenTable[ScreenIndex];
  if (e.create != nullptr) sequence->currentScreen = e.create();
  ScreenVisited[ScreenIndex] = 1;
}

void ScreenTableStep(ScreenTableSequence* sequence) {
  if (sequence->currentScreen != nullptr && sequence->currentScreen->IsDone() == 0) return;
  // Every entry may be passed through at most once per step: a table in
  // which no reachable entry makes a screen ends the step instead of
  // looping for ever.
  for (uint32_t steps = 0; steps < kScreenVisitedFlags; ++steps) {
    SetThreadHeap(LastHeapIndex());
    if (!ValidScreenIndex(ScreenIndex)) {
      EngineLog().error("screen table: index {} outside the table; the sequence ends", ScreenIndex);
      sequence->endRequested = 1;
      return;
    }
    const ScreenTableEntry& e = ScreenTable[ScreenIndex];
    uint32_t next = e.nextWhenDone;
    // A null screen has no result to ask for, so it keeps nextWhenDone.
    if (sequence->currentScreen != nullptr && sequence->currentScreen->GetResult() == 0)
      next = e.nextOtherwise;
    // The index moves on before leave runs, so when leave ends the step, ScreenIndex already names
    // the following entry for a sequence constructed later.
    ScreenIndex = static_cast<int32_t>(next);
    // By the time it answers 1, a leave function may have deleted the sequence, as
    // SwitchToFrontEnd does, so the step must return without touching it.
    if (e.leave != nullptr && e.leave() == 1) return;
    if (sequence->currentScreen != nullptr) DeleteScreen(sequence->currentScreen);
    sequence->currentScreen = nullptr;
    if (!ValidScreenIndex(ScreenIndex)) continue;  // reported at the loop's top
    const ScreenTableEntry& n = ScreenTable[ScreenIndex];
    EngineLog().debug(LOGLINE_SCREEN_TABLE_ENTRY({}) "{}", ScreenIndex, ScriptFrameNote());
    if (n.create != nullptr) sequence->currentScreen = n.create();
    ScreenVisited[ScreenIndex] = 1;
    if (sequence->currentScreen != nullptr) return;
  }
  EngineLog().warn("screen table: no entry made a screen within {} steps", kScreenVisitedFlags);
}

ScreenTableSequence* DeleteScreenTableSequence(ScreenTableSequence* sequence, uint32_t flags) {
  return DeleteHeapObject(sequence, flags);
}

uint32_t EndScreenTable() {
  if (gScreenTableSequence != nullptr) gScreenTableSequence->endRequested = 1;
  return 1;
}
