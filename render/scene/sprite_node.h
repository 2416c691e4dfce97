// Sprite nodes: sprite objects that carry a hierarchy of named entries. The
// attached entry data (a render node data block, render_node_b.h) lists the
// entries -- its 80-byte A elements, each starting with a 16-byte
// zero-padded name, with the index of its parent entry (-1 for a root) as
// its thirteenth big-endian word -- and the node keeps four arrays of
// matrices, one per entry, from which it derives each entry's world and
// composite matrix. Scene builders create nodes, look entries up by name
// and set and read entry matrices; the render passes update the hierarchy
// once per frame. Matrices are 4 x 4 floats for row vectors; every product
// here is the graphics helper library's (SdkMatrixMultiply), left operand
// first.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "render/scene/render_node_b.h"
#include "render/views/sprite_object.h"
#include "render/views/view_camera.h"

class SkeletonModel;

inline constexpr uint32_t kSpriteEntryBytes = kNodeElementBytesA;
inline constexpr uint32_t kSpriteEntryNameBytes = 16;
inline constexpr uint32_t kSpriteEntryParentOffset = 48;

// An object of a node's element array; the node deletes the array with its
// matrix arrays.
class SpriteNodeElement {
 public:
  virtual ~SpriteNodeElement() = default;
};

class SpriteNode : public SpriteObject {
 public:
  // SpriteNodeInit: the sprite object, then every field below.
  SpriteNode();
  // SpriteNodeDestroy: SpriteNodeFreeArrays, then the sprite object's
  // destructor body.
  ~SpriteNode() override;

  // The entry count of the attached data, -1 without data.
  virtual int32_t SpriteNodeEntryCount();
  // The entry array of the attached data, null without data.
  virtual const uint8_t* SpriteNodeEntries();
  // The index of the first entry named like the text (its characters up to
  // the first zero, at most 16, the rest of the key zero), or -1.
  virtual int32_t SpriteNodeFindEntryByName(const char* name);
  // Index -1 is the node's own transform; another index the local matrix
  // of that entry. An index past the node's matrices is ignored.
  virtual void SpriteNodeGetLocalMatrix(Matrix4* out, int32_t index);
  virtual void SpriteNodeSetLocalMatrix(const Matrix4* in, int32_t index);
  virtual void SpriteNodeGetWorldMatrix(Matrix4* out, int32_t index);
  // Stores world matrix index, then skin matrix index = inverse bind matrix
  // index x world matrix index.
  virtual void SpriteNodeSetWorldMatrix(const Matrix4* in, int32_t index);
  // Position 11: skin i = inverse bind i x world i for every entry.
  virtual void SpriteNodeUpdateComposite();
  // Position 24: run after every hierarchy update; the node itself does
  // nothing there (the passes' render node fills it).
  virtual void SpriteNodeHierarchyUpdated();

  // One matrix per entry in each array: the local matrices, the world
  // matrices, the composite (skin) matrices = inverse bind x world, and the
  // offset (inverse bind) matrices.
  Matrix4* localMatrices;
  Matrix4* worldMatrices;
  Matrix4* skinMatrices;
  RenderNodeB* entryData;  // null: none attached
  Matrix4* inverseBindMatrices;
  void* extraArray;  // freed with the others
  SpriteNodeElement* elementArray;
  uint32_t wordsA[2];
  float scale[3];  // (1, 1, 1)
  // The matrices each of the four arrays holds; cleared when the arrays are freed.
  uint32_t matrixCount;
  void* secondExtraArray;  // freed with the others
  uint32_t wordsB[2];
};

// Constructs a node in memory of sizeof(SpriteNode) bytes.
SpriteNode* SpriteNodeInit(void* memory);
// SpriteNodeDelete: the destructor, then bit 0 of flags frees the node.
SpriteNode* SpriteNodeDelete(SpriteNode* node, uint32_t flags);
// Clears matrixCount; frees (kind 2) the second extra array, the world,
// inverse bind, skin, local and extra arrays in this order, clearing each
// field; then deletes the element array (each element destroyed through
// its virtual destructor, the last first) and clears it.
void SpriteNodeFreeArrays(SpriteNode* node);
// Gives the node count matrices in each of its four arrays (kind 2),
// every one the identity, after freeing the arrays it had. Answers 1, or 0
// (no arrays, count 0) when the heap has no room.
uint32_t SpriteNodeAllocMatrixArrays(SpriteNode* node, uint32_t count);
// An element array of count elements (kind 2, count in front); null when
// the heap has no room.
SpriteNodeElement* NewSpriteNodeElements(uint32_t count);
// The search of SpriteNodeFindEntryByName with a ready 16-byte key.
int32_t SpriteNodeFindEntryByKey(SpriteNode* node, const uint8_t key[kSpriteEntryNameBytes]);
// Calls the node's operation at position 11.
void UpdateSpriteNodeComposite(SpriteNode* node);
// Once per frame: nothing without entry data. Otherwise the sprite's own
// matrices (SpriteMatrixUpdate); for each entry i in index order world i =
// local i x (the node's world matrix for a root, else world matrix of the
// parent); skin i = inverse bind i x world i for each entry; position 24;
// the sprite's children (SpriteChildWalk). Mended: a parent that does not
// come before its entry (the one forward sweep would read a matrix not yet
// made) counts as a root. Entries past matrixCount are not touched.
void SpriteNodeUpdateHierarchy(SpriteNode* node);

// The small play record built next to a node: the node's draw scale, then
// the words 0, 1, 0, 0.
struct RenderNodePlayRecord {
  float scale;
  uint32_t wordA;
  uint32_t wordB;
  int32_t modeWord;
  uint32_t viewSwitch;
};
void InitRenderNodeRecord(RenderNodePlayRecord* record);

// A new drawable render node on the calling thread's current heap (object
// kind, by bytes or by units as the thread's heap mode says), or null when
// the heap has no room. The node is the passes' model render node in the
// form the match uses for models (SkeletonModel, render/models/
// skeleton_model.h): its creator sets it up from a data node
// (SetupModelRenderNode) and deletes it through its deleting destructor.
SkeletonModel* AllocRenderNodeA();
