// The records a parsed 'CTRP' file becomes: one EffectDataRoot per file
// with its EffectFileTable, one EffectGroup (heap object) per group with
// its EffectGroupRecord, EffectItemStore, EffectItem and EffectElement
// records, and the trailer with the resource names. The file table and all
// records but the root and the groups lie in one arena block, native
// structs placed by the parser. Elements have no virtual table: a kind id
// selects their operations through the per-kind tables.
//
// The state channels of a group exist twice (the read set and the write
// set); the game thread writes the write set's request byte, emission bit,
// user word and placement while the loader thread's pass reads and writes
// the sets, so the words both sides touch are atomics.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/math/math_types.h"
#include "render/effects/ctrp/ctrp_data.h"

struct EffectGroup;
struct EffectDataRoot;

// State word bits of a group (channel 2).
inline constexpr uint32_t kGroupRunning = 0x80000000u;
inline constexpr uint32_t kGroupFinished = 0x40000000u;
inline constexpr uint32_t kGroupEmissionStopped = 0x20000000u;
inline constexpr uint32_t kGroupOrientAlongMotion = 0x800000u;
inline constexpr uint32_t kGroupHasLeaderElement = 0x200000u;
inline constexpr uint32_t kGroupRecordOnHeap = 0x100000u;
inline constexpr uint32_t kGroupElementsOnHeap = 0x80000u;
inline constexpr uint32_t kGroupItemStoreOnHeap = 0x40000u;
// Request byte values (channel 6).
inline constexpr uint8_t kGroupRequestStart = 1;
inline constexpr uint8_t kGroupRequestReset = 2;

// Where channels 0 to 6 of one state set live.
struct EffectStateSet {
  Matrix4* transform;                   // 0: the group's transform
  std::atomic<uint32_t>* frameCounter;  // 1
  std::atomic<uint32_t>* stateWord;     // 2
  std::atomic<uint32_t>* userWord;      // 3: read as a signed count by the drawing
  std::atomic<uint8_t>* modeByte;       // 4: the drawing's blend code
  std::atomic<uint8_t>* idleByte;       // 5
  std::atomic<uint8_t>* requestByte;    // 6: 1 start, 2 reset
};

// The file's 48-byte group header, converted.
struct EffectGroupHeader {
  uint32_t drawMode;  // 0, 1 or 2 selects the renderer class
  uint32_t blendMode;
  uint8_t name[16];  // raw bytes
  uint16_t itemCapacity;
  uint16_t elementCount;
  float trailSpacing;
  uint16_t trailCopyCount;
  uint16_t anchorCode;
  uint32_t headerWordA;  // kept, not read
  uint32_t headerWordB;  // kept, not read
  uint32_t translationOnly;
};

// The emission block: twelve words that the emission reads.
struct EffectEmissionBlock {
  float outerRadius;
  uint32_t shapeKind;
  float innerRadius;
  uint32_t transformFlag;
  float shape[6];  // S0 to S5
  int32_t emitPeriod;
  uint32_t spareWord;
};
static_assert(sizeof(EffectEmissionBlock) == 48);

// One item (an effect particle), 144 bytes.
struct EffectItem {
  Matrix4 matrix;
  Vector4 position;  // vector A; w is 1.0
  Vector4 velocity;  // vector B; w is 1.0
  Vector4 previousPosition;
  float angle;  // radians
  float angularVelocity;
  uint16_t lifetime;
  uint16_t age;
  uint8_t opacity;
  uint8_t resourceIndex;
  uint8_t spareBytes[2];
  float scaleX;
  float scaleY;
  uint32_t spareWords[2];
};
static_assert(sizeof(EffectItem) == kCtrpItemRecordBytes);

// The per-item channel arrays of a group (entry i belongs to item i); a
// channel the group lacks is null.
struct EffectItemStore {
  void* channels[kCtrpChannelCount];
  uint32_t spareWord;
  EffectItem* items;
  EffectGroup* owner;
};

// One element: an instance of one of the 36 kinds.
struct EffectElement {
  uint8_t* stateBlock;  // the kind's working state, or null
  EffectGroup* owner;
  uint32_t randomWord;
  uint8_t stateOnHeap;
  uint8_t valuesOnHeap;
  uint8_t seedA;
  uint8_t seedB;
  uint32_t kindId;
  uint32_t wordA;  // the first frame of the element's window
  uint32_t wordB;  // the end of the window (exclusive)
  uint8_t enabled;
  uint8_t paramCount;  // ParamCountForKind(kindId), not what the file stored
  uint8_t spareBytes[2];
  float* values;  // paramCount floats
  // Where the element's section starts in its file: the seed multiplier of
  // ResetEffectElement (a file offset, so a run repeats wherever it loads).
  uint32_t dataOffset;
  uint32_t spareWords[2];
};

// A group's record in the arena.
struct EffectGroupRecord {
  Matrix4 recordSetTransform;
  Matrix4 emissionFrame;
  Vector4 positionOffset;
  EffectItemStore itemStore;
  uint32_t spareWordsA[2];
  EffectGroupHeader header;
  EffectEmissionBlock emission;
  EffectDataRoot* root;
  EffectElement* elements;  // header.elementCount records, or null
  std::atomic<uint32_t> recordSetFrameCounter;
  float textureRect[4];  // uMin, uMax, vMin, vMax
  std::atomic<uint32_t> recordSetStateWord;
  std::atomic<uint32_t> recordSetUserWord;
  std::atomic<uint8_t> recordSetModeByte;
  uint8_t rectPending;  // the renderer has yet to take the rectangle
  std::atomic<uint8_t> recordSetIdleByte;
  std::atomic<uint8_t> recordSetRequestByte;
  uint32_t spareWordsB[2];
};

// A group (heap object): its record, the storage of state set 1 (the
// group's set; set 0, the record's, lives in the record) and the two sets'
// channel addresses.
struct EffectGroup {
  EffectGroupRecord* record;
  EffectItemStore* itemStore;
  uint32_t spareWords[2];
  Matrix4 groupSetTransform;
  std::atomic<uint32_t> groupSetFrameCounter;
  std::atomic<uint32_t> groupSetStateWord;
  std::atomic<uint32_t> groupSetUserWord;
  std::atomic<uint8_t> groupSetModeByte;
  std::atomic<uint8_t> groupSetIdleByte;
  std::atomic<uint8_t> groupSetRequestByte;
  uint8_t groupSetSpareByte;
  EffectStateSet sets[2];
  std::atomic<uint32_t> readIndex;   // the set the update and the drawing read
  std::atomic<uint32_t> writeIndex;  // the set game-side commands write
};

// The trailer: the file's resource names.
struct EffectTrailer {
  uint8_t bindingArea[256];
  uint32_t entryCount;
  uint8_t trailerBytes[16];
  uint32_t trailerWord;
  char (*resourceNames)[kCtrpNameBytes];  // entryCount names, or null
  uint32_t namesOnHeap;
};

// The arena's first piece.
struct EffectFileTable {
  uint32_t passWord;
  uint32_t spareWord;
  uint32_t arenaSize;   // the budget: the header's figure plus the growth
  uint32_t groupCount;  // the groups read (at most 64)
  EffectGroup* groups[kCtrpMaxGroups];
  EffectTrailer* trailer;
  uint32_t trailerOnHeap;
  uint32_t spareWords[2];
};

// One loaded file (heap object).
struct EffectDataRoot {
  EffectFileTable* fileTable;  // also the arena
  uint32_t spareWords[3];
  Matrix4 viewMatrices[2];
  Matrix4* viewMatrixSlots[2];
  std::atomic<uint32_t> readIndex;
  std::atomic<uint32_t> writeIndex;
};

// The read and the write set of a group.
inline const EffectStateSet& ReadSet(const EffectGroup* g) { return g->sets[g->readIndex.load() & 1]; }
inline const EffectStateSet& WriteSet(const EffectGroup* g) { return g->sets[g->writeIndex.load() & 1]; }
// Group count of a root's file table (0 without one).
inline uint32_t RootGroupCount(const EffectDataRoot* root) {
  return root && root->fileTable ? root->fileTable->groupCount : 0;
}
inline EffectGroup* RootGroup(const EffectDataRoot* root, uint32_t i) {
  return i < RootGroupCount(root) && i < kCtrpMaxGroups ? root->fileTable->groups[i] : nullptr;
}

// Item channels, typed.
inline Matrix4* ItemMatrixChannel(const EffectItemStore* s) { return static_cast<Matrix4*>(s->channels[0]); }
inline Vector4* ItemOrbitChannel(const EffectItemStore* s) { return static_cast<Vector4*>(s->channels[1]); }
inline float* ItemScaleTargetChannel(const EffectItemStore* s) { return static_cast<float*>(s->channels[2]); }
inline float* ItemScalePairChannel(const EffectItemStore* s) { return static_cast<float*>(s->channels[4]); }
inline int32_t* ItemDelayChannel(const EffectItemStore* s) { return static_cast<int32_t*>(s->channels[5]); }
inline uint8_t* ItemColourChannel(const EffectItemStore* s) { return static_cast<uint8_t*>(s->channels[6]); }

// The per-kind tables.
// The signature text's length rounded up to a multiple of 4; 0 for a kind
// id outside the tables.
uint32_t ParamCountForKind(uint32_t kind);
// The element state size of kCtrpElementStateBytes, rounded up to a
// multiple of 16.
uint32_t StateSizeForKind(uint32_t kind);
// table: eight flag words.
void SetChannelFlag(uint32_t* table, uint32_t channel, uint32_t value);
void ChannelForKind(uint32_t kind, uint32_t* table);
void MarkElementChannels(const EffectGroup* group, uint32_t* table);
uint32_t ChannelItemSize(const uint32_t* table, uint32_t channel);

// Construction and set-up (the parser's).
void ConstructEffectDataRoot(EffectDataRoot* root);
void InitEffectDataRoot(EffectDataRoot* root);
void ConstructEffectGroup(EffectGroup* group);
void SetUpEffectGroup(EffectGroup* group);

// Draws the element's random word and seeds, clears its state block and
// runs its kind's reset operation.
void ResetEffectElement(EffectElement* element);

// The swaps: the root's view matrices and every group's two sets change
// places; the new write set starts as a copy of the new read set.
void CopyGroupStateSet(const EffectStateSet& destination, const EffectStateSet& source);
void SwapGroupBuffers(EffectGroup* group);
void SwapEffectDataBuffers(EffectDataRoot* root);

// Releases a root and everything it owns; null does nothing.
void ReleaseEffectData(EffectDataRoot* root);
void ReleaseGroupContents(EffectGroup* group, uint32_t recordOnHeap);
void ReleaseEffectElement(EffectElement* element);
void ReleaseItemStore(EffectItemStore** field, uint32_t onHeap);
void ReleaseItemChannels(EffectItemStore* store);
void ReleaseTrailerNames(EffectTrailer* trailer);

// The loader's shared random word (RandomStepGlobal, RandomSignedGlobal)
// back to its start value, or to a value of the caller's.
void ResetEffectGlobalRandom(uint32_t value = kCtrpGlobalRandomSeed);
uint32_t EffectGlobalRandomWord();
