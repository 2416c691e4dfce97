// The drawing module's draw object with a source (`SourcedDrawObject`): a
// node loader (`NodeLoader`) that also holds a source object built from
// a data key. It rebuilds the source with a scratch buffer from the top of
// the last heap, links the source's two outputs into its node and copies
// the source's elements into the node. Two small storage helpers of the
// same module live here too: the TGA file holder (a pack entry loaded and
// wrapped as an image) and the release of a sized array.
#pragma once

#include <cstdint>

#include "match/state/node_loader.h"

class DrawSource;
struct PachHandle;

class SourcedDrawObject : public NodeLoader {
 public:
  // ConstructSourcedDrawObject: the base with the node (an own one when
  // null) and the base word, activated; the key and argument kept; no
  // source.
  SourcedDrawObject(uint32_t baseWord, uint32_t key, uint32_t arg, RenderNodeB* node);
  // DeleteSourcedDrawObject's destruction: the source deleted, then the base.
  ~SourcedDrawObject() override;

  // The old source deleted, then a new one built from the key with a
  // scratch block of scratchSize bytes taken from the top of the last heap
  // (null when the heap has none) and freed again.
  virtual void RebuildSource(uint32_t wordA, uint32_t wordB);
  // Output A with its link into the node's attached pair; output B with its
  // link into the node's parameter table. Nothing without a source.
  virtual void LinkSourceToNodeA();
  virtual void LinkSourceToNodeB();
  // Room in the node for the ready source's elements (0 otherwise), then
  // their 180-byte records copied.
  virtual void CopySourceElements();

  uint32_t sourceKey;
  uint32_t sourceArg;
  DrawSource* source = nullptr;
};

SourcedDrawObject* ConstructSourcedDrawObject(void* memory, uint32_t baseWord, uint32_t key, uint32_t arg,
                                              RenderNodeB* node);
SourcedDrawObject* DeleteSourcedDrawObject(SourcedDrawObject* object, uint32_t flags);

// A sized array: its data (array kind) and two words.
struct SizedArray {
  void* data = nullptr;
  uint32_t wordA = 0;
  uint32_t wordB = 0;
};
void ReleaseSizedArray(SizedArray* array);
