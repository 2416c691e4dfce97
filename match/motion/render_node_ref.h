// A holder of a render node (`NodeHolder`, the node loaders'
// `NodeHolder`): the node, whether the holder made it (and deletes it on
// release), and which of the node's paired operations were started, so
// that its release ends exactly those: the activation (the node's set-up
// with its two sizes), the prepared elements (room for records), and the
// two links its users mark pending (the node's attached pair and its
// parameter table).
#pragma once

#include <cstdint>

class RenderNodeB;

struct NodeHolder {
  RenderNodeB* node = nullptr;
  uint32_t ownsNode = 0;
  uint32_t activated = 0;
  uint32_t elementsPrepared = 0;
  uint32_t pendingB = 0;  // set by the users: the release clears the node's attached pair
  uint32_t pendingC = 0;  // set by the users: the release clears the node's parameter table
};

// Takes the node, or allocates one it owns when node is null (ownsNode is 1
// even when the heap has none); the other words 0.
void InitNodeHolder(NodeHolder* holder, RenderNodeB* node);
// The node's set-up with the two sizes; activated := 1 (also without a node).
void ActivateNodeHolder(NodeHolder* holder, uint32_t sizeA, uint32_t sizeB);
// Room for count records in the node; elementsPrepared := 1.
void PrepareNodeElements(NodeHolder* holder, int32_t count);
// Ends the started operations in the order C, elements, B, activation
// (the node's data released), each once; then deletes an owned node. A
// node the holder does not own stays its owner's; a second call finds
// nothing to end.
void ReleaseNodeHolder(NodeHolder* holder);
