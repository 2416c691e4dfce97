// Render-node loaders: turn the packed model data that an item entry keeps
// in a part record into a render node. The packed data is expanded into a
// work buffer (at most its size; larger data is refused), a new node builds
// itself from it, and the owning state module frees that part's packed
// data in all its entries. The slot loader keeps eight node slots (slot 1
// is the one it fills) and finishes by handing its node the model's values,
// the parameter table and the material records.
#pragma once

#include <cstdint>

#include "match/motion/render_node_ref.h"

class RenderNodeB;
class StateModuleBase;
struct SlotBindingTable;

class NodeLoader {
 public:
  // ConstructNodeLoader: the node reference (an own node when null), the
  // work size, the alternate flag; the node configured.
  NodeLoader(RenderNodeB* node, uint32_t alternate);
  // DestroyNodeLoader: the reference released.
  virtual ~NodeLoader();

  NodeHolder NodeRef;
  uint32_t WorkSize;
  uint32_t UseAlternate;
};

inline constexpr int32_t kNodeSlots = 8;

class NodeSlotLoader : public NodeLoader {
 public:
  NodeSlotLoader(RenderNodeB* node, uint32_t alternate);  // ConstructNodeSlotLoader
  ~NodeSlotLoader() override;                             // DeleteNodeSlotLoader's ReleaseNodeSlots
  virtual int32_t NodeSlotCount();                        // 8
  virtual void LoadNodeSlots(SlotBindingTable* table, StateModuleBase* owner);
  // The four finishing operations.
  virtual void AttachModelToNode();
  virtual void SetNodeParamTable();
  virtual void CopyModelRecords();
  virtual void FinishNodeState();  // the fourth: nothing to do here
  virtual RenderNodeB* GetNodeSlot(int32_t i);

  RenderNodeB* Slots[kNodeSlots] = {};
};

NodeLoader* DeleteNodeLoader(NodeLoader* loader, uint32_t flags);
NodeSlotLoader* DeleteNodeSlotLoader(NodeSlotLoader* loader, uint32_t flags);
void ReleaseNodeSlots(NodeSlotLoader* loader);
// The node of slot binding `index`: its packed data (the alternate data
// with UseAlternate) expanded into work, a new node built from it, and the
// owner's entries' packed data of that part freed. 0 for a missing record
// or data, data that does not expand within the work buffer, with
// UseAlternate (the expansion stays in the work buffer), or no node.
RenderNodeB* BuildNodeFromTable(NodeLoader* loader, SlotBindingTable* table, int32_t index, uint8_t* work,
                                StateModuleBase* owner);
// LoadNodeSlots, then (without UseAlternate) the finishing operations in
// the order fifth, sixth, eighth, seventh.
void RunNodeLoader(NodeSlotLoader* loader, SlotBindingTable* table, StateModuleBase* owner);
