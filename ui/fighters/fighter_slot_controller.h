// The fighter slot controller: the front-end object that shows the fighters
// of actor slots 0 and 1 outside a match and keeps the placement that
// positions them. One exists at a time, made by the front-end sequence. In
// its present form it holds its heap, its placement (two points, three
// further values and the appearance records) and its buffer group; the side
// records, the run machine and the actor steps come with the fighters.
#pragma once

#include <cstdint>

// Nine 32-bit words: a kind (100 or 201), then the words the side applies.
inline constexpr uint32_t kAppearanceRecordBytes = 36;
// The first ten words of a placement file's payload.
inline constexpr uint32_t kPlacementHeadBytes = 40;

struct FighterPlacementEntry {
  float pointA[3];
  float pointB[3];
  float further[2];
  uint32_t ninthWord;  // a raw word (a float by default)
  int32_t recordCount;
  uint8_t* records;  // recordCount records of 36 bytes (big-endian words), heap array block
};

struct FighterBufferGroup {
  int32_t count0;
  int32_t count1;
  int32_t count2;
  uint8_t* list0;  // count0 words
  uint8_t* list1;  // count1 words
  uint8_t* list2;  // count2 records of three words
};

// The receiver of the placement's points, (x, y, z, w) each.
class PlacementPointsTarget {
 public:
  virtual ~PlacementPointsTarget() = default;
  virtual void SetPointPair(const float (&a)[4], const float (&b)[4]) = 0;
};

class FighterSlotController {
 public:
  FighterSlotController(int32_t group, int32_t heapIndex, int32_t argument);
  virtual ~FighterSlotController();

  int32_t group;
  int32_t heapIndex;
  int32_t argument;
  int32_t placementIndex = 0;
  FighterPlacementEntry placement{};
  int32_t placementLoaded = 0;
  FighterBufferGroup bufferGroup{};
  int32_t bufferGroupLoaded = 0;
  PlacementPointsTarget* pointsTarget = nullptr;  // not owned here
  // The participant each side shows (512: none); the side records proper
  // come with the fighters.
  int32_t sideParticipant[2] = {512, 512};
};

// The placement entry's defaults (no records).
void ResetPlacementEntry(FighterPlacementEntry* entry);
// The buffer group emptied: counts 0, blocks freed (array kind) and cleared.
void ReleaseBufferGroup(FighterBufferGroup* group);
// The side's appearance record in placement entry k: out (nine words) first
// {512, eight scale constants}; then the first record of kind 201 for a
// player-record participant, else of kind 100, copied to out: 1; 0 when none
// matches. The controller holds one entry: any k reads entry 0 (logged).
int32_t FindSideEntry(FighterSlotController* controller, int32_t side, int32_t k, uint32_t (&out)[9]);
// Applies the side's appearance record to its fighter; 0 while the side
// has no fighter shown (always, until the fighters are built).
int32_t ApplySideEntry(FighterSlotController* controller, int32_t side);

// The controller, or null.
FighterSlotController* GetFighterSlotController();
// Creates the controller on the given heap (an existing one is kept); null
// when the allocation fails.
void CreateFighterSlotController(int32_t group, int32_t heapIndex, int32_t argument);
// Deletes the controller (its blocks freed) and clears the pointer.
void DestroyFighterSlotController();

// The front-end sequence's names of the same three.
inline FighterSlotController* GetPersistentRecords() { return GetFighterSlotController(); }
inline void CreatePersistentOwner(int32_t group, int32_t heapIndex, int32_t argument) {
  CreateFighterSlotController(group, heapIndex, argument);
}
inline void CallPersistentSlot() { DestroyFighterSlotController(); }
using PersistentRecords = FighterSlotController;
