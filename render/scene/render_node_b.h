// Render nodes of the second kind: one data block of six typed arrays that
// drawing code walks by index. The block is either built in memory (the
// node allocates the block and the arrays it allocates itself) or taken
// from a node data file, a relocatable block (engine/files/
// relocatable_block.h) whose data begins with the block's header:
//
//   sixteen big-endian 32-bit words: four reserved words, countE, arrayE,
//   countA, countC, arrayA, arrayC, arrayB, countB, countD, arrayD, countF,
//   arrayF. The array words are links (offsets into the block, listed in
//   the relocation table); the elements are 80 (A), 32 (B), 16 (C), 8 (D),
//   180 (E) and 104 (F) bytes. countE is read through its low 16 bits.
//
// The elements stay bytes: their fields are big-endian, as the files store
// them, and the code that walks them reads them so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/effects/post/effect_base.h"

struct RelocatableBlock;
struct MeshVertexSet;

inline constexpr uint32_t kNodeElementBytesA = 80;
// A bones are the node's A elements.
inline constexpr uint32_t kBoneRecordBytes = kNodeElementBytesA;
inline constexpr uint32_t kNodeElementBytesB = 32;
inline constexpr uint32_t kNodeElementBytesC = 16;
inline constexpr uint32_t kNodeElementBytesD = 8;
inline constexpr uint32_t kNodeElementBytesE = 180;
inline constexpr uint32_t kNodeElementBytesF = 104;
// The header of a node data file's block, and its fields' offsets.
inline constexpr uint32_t kNodeHeaderBytes = 64;
inline constexpr uint32_t kNodeCountEOffset = 16;
inline constexpr uint32_t kNodeArrayEOffset = 20;
inline constexpr uint32_t kNodeCountAOffset = 24;
inline constexpr uint32_t kNodeCountCOffset = 28;
inline constexpr uint32_t kNodeArrayAOffset = 32;
inline constexpr uint32_t kNodeArrayCOffset = 36;
inline constexpr uint32_t kNodeArrayBOffset = 40;
inline constexpr uint32_t kNodeCountBOffset = 44;
inline constexpr uint32_t kNodeCountDOffset = 48;
inline constexpr uint32_t kNodeArrayDOffset = 52;
inline constexpr uint32_t kNodeCountFOffset = 56;
inline constexpr uint32_t kNodeArrayFOffset = 60;
// The float word LoadData sets in every 80-byte element (its eighth word).
inline constexpr uint32_t kNodeElementAWeightOffset = 28;
// Alignment of a loaded block.
inline constexpr uint32_t kNodeDataAlignment = 16;

// The data block, fields in the header's order.
struct RenderNodeBData {
  uint32_t reserved[4];
  uint32_t countE;  // read through its low 16 bits
  uint8_t* arrayE;
  uint32_t countA;
  uint32_t countC;
  uint8_t* arrayA;
  uint8_t* arrayC;
  uint8_t* arrayB;
  uint32_t countB;
  uint32_t countD;
  uint8_t* arrayD;
  uint32_t countF;
  uint8_t* arrayF;
};

class RenderNodeB : public RenderNodeBBase {
 public:
  // RenderNodeBInit: the base part, no data.
  RenderNodeB();
  // RenderNodeBDestroy: external data goes back (its loaded block is
  // freed) and data and external are cleared; owned data goes through
  // ReleaseData. Then the base's steps.
  ~RenderNodeB() override;

  // The first operation, with which a figure's render-node entry aims its
  // node: the node keeps the two words for the code that draws it.
  virtual void SetupNode(uint32_t argA, uint32_t argB);
  // Position 1: returns or releases the data as the destructor does and
  // clears the base word. (A figure's render-node entry calls it as the
  // node's release before it aims the node again.)
  virtual void ResetNode();
  // The count getters answer 0 without data. The guarded element getters
  // answer null without data or when their count getter answers less than
  // 1, and (this port's choice for an index the callers never pass) for an
  // index outside the count.
  virtual int32_t CountA();              // 2
  virtual uint8_t* ElementA(int32_t i);  // 3
  virtual int32_t CountB();              // 4
  virtual uint8_t* ElementB(int32_t i);
  virtual int32_t CountD();  // 6
  virtual uint8_t* ElementD(int32_t i);
  virtual int32_t CountF();  // 8
  virtual uint8_t* ElementF(int32_t i);
  virtual int32_t CountC();  // 10
  virtual uint8_t* ElementC(int32_t i);
  virtual int32_t CountE();  // 12: the low 16 bits of countE
  virtual uint8_t* ElementE(int32_t i);
  // Position 14: the node's model descriptor, the vertex set of its meshes
  // (mesh_vertex_set.h), as the code that made the model attached it; null
  // without one.
  virtual MeshVertexSet* GetModelDescriptor();
  // Position 19: takes a character rig's finished bone table (count 80-byte
  // bone records, indexed by global bone); the node keeps the table's
  // address and count, the rig keeps the table.
  virtual void SetBoneTable(const uint8_t* table, int32_t count);
  // Position 26: releases what the node holds: external data as the
  // destructor does; owned data: arrays C and E, which the node allocates
  // itself (FreeArrayC, FreeArrayE), then the block (FreeData). Arrays A, B,
  // D and F stay their owners'.
  virtual void ReleaseData();

  // The operations the game state's node loaders use (match/state/
  // node_loader.h). They keep the model data they are handed and answer
  // from it (its 16-byte header's words 0 and 1 are the first and second
  // model value, then the material table of render/models/model_params.h).
  // build (expanded model data, flag): keeps a copy of the model data.
  virtual void Build(const uint8_t* bytes, uint32_t size, uint32_t flag);
  // Non-zero when the node holds usable model data.
  virtual int32_t IsReady();
  // The node's 180-byte material records: those of its model data, or the
  // room a Prepare made.
  virtual int32_t RecordCount();
  virtual uint8_t* RecordArray(int32_t which);
  virtual uint32_t FirstModelValue();
  virtual uint32_t SecondModelValue(int32_t which);
  virtual void Attach(uint32_t second, uint32_t first);
  virtual void SetParamTable(const uint32_t* table, int32_t count);
  // Room for `count` material records of its own.
  virtual void Prepare(int32_t count);
  virtual void Configure(uint32_t sizeA, uint32_t sizeB);

  // ReleaseData, then a new zero-filled block (kind 1); no block when the
  // heap has no room.
  void CreateData();
  // ResetNode, then the node data file of size bytes: its block is loaded
  // (aligned to kNodeDataAlignment), the header read and every array
  // checked against the block, and the eighth word of every 80-byte element
  // set to kRenderNodeEntryWeight. Mended: a file whose counts or arrays do
  // not fit its block (an array word that is no link, elements past the
  // block's end) is refused with a log line and leaves the node without
  // data. Answers 1 when loaded, 0 when refused.
  uint32_t LoadData(const uint8_t* blob, uint32_t size);

  // Unguarded: array + size x i; null only without data.
  uint8_t* RawElementA(int32_t i);
  uint8_t* RawElementB(int32_t i);
  // Array and count; nothing without data.
  void SetArrayA(uint8_t* array, uint32_t count);
  void SetArrayB(uint8_t* array, uint32_t count);
  void SetArrayC(uint8_t* array, uint32_t count);
  void SetArrayE(uint8_t* array, uint32_t count);
  // n zero-filled elements (kind 2), stored with the count. A count too
  // large for the size takes the all-ones size, which no heap satisfies.
  // Mended: a failed allocation leaves array and count 0 (logged) instead
  // of filling nothing; without owned data nothing is allocated. Answer
  // the array.
  uint8_t* AllocArrayC(uint32_t n);
  uint8_t* AllocArrayE(uint32_t n);
  // Free the array (kind 2) when set, clear array and count (owned data only).
  void FreeArrayC();
  void FreeArrayE();
  // Frees the owned block (kind 1) and clears data.
  void FreeData();

  RenderNodeBData* data = nullptr;
  // The enabled word, switched together with that of the model render
  // node drawn from this node (the stage's object tasks).
  uint32_t enabled = 1;

  uint32_t setupA = 0;  // the two words of the last SetupNode

  uint32_t setupB = 0;
  // The loaded block external data lies in (null for owned data).
  RelocatableBlock* loadedBlock = nullptr;
  // Operations 14 and 19: the attached vertex set, the rig's bone table.
  MeshVertexSet* modelDescriptor = nullptr;
  const uint8_t* boneTable = nullptr;
  int32_t boneTableCount = 0;

  // What the node loaders' operations keep.
  std::vector<uint8_t> modelData;
  int32_t modelRecordCount = 0;
  size_t modelRecordsOffset = 0;
  std::vector<uint8_t> ownRecords;
  uint32_t attachedFirst = 0, attachedSecond = 0;
  const uint32_t* paramTable = nullptr;
  int32_t paramCount = 0;
  uint32_t configuredA = 0, configuredB = 0;

 private:
  void ReturnExternalData();
};

// Constructs a node in memory of sizeof(RenderNodeB) bytes.
RenderNodeB* RenderNodeBInit(void* memory);
// RenderNodeBDelete: the destructor, then bit 0 of flags frees the node.
RenderNodeB* RenderNodeBDelete(RenderNodeB* node, uint32_t flags);
// A new node on the calling thread's current heap (kind 1, by bytes or by
// units as the thread's heap mode says), or null.
RenderNodeB* AllocRenderNodeB();
// The model data node's name (its operation 5 with 0): the first 32-byte
// element (ElementB(0)), a zero-terminated name. Null for no node, no such
// element, or an element whose 32 bytes hold no terminator (file data that
// would make a reader run on past the element).
const char* ModelDataNodeName(RenderNodeB* node);
