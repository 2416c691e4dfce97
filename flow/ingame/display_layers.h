// The layer-masked walks of the in-game display trees. A node takes part in
// a walk when bit (layer) of the walk's LayerMask is set.
#pragma once

#include <cstdint>

#include "flow/screens/display_node.h"

using LayerMask = uint32_t;

inline bool LayerInMask(uint32_t layer, LayerMask mask) { return layer < 32 && ((1u << layer) & mask) != 0; }

// Links node under owner after every child whose order key is less than or
// equal to its own; answers node.
DisplayNode* InsertDisplayNode(DisplayNode* owner, DisplayNode* node);
// Unlinks node from its owner's child list and clears its owner and next
// sibling; a node without an owner is left alone.
void RemoveDisplayNode(DisplayNode* node);
// Runs the update (draw) of each child whose layer is in mask and whose
// update (draw) flag is set, then walks that child's children. The next
// sibling is read before a child is visited, so a child may unlink itself.
void UpdateDisplayNodes(DisplayNode* node, LayerMask mask);
void DrawDisplayNodes(DisplayNode* node, LayerMask mask);
void VisitDisplayNodeUpdate(const LayerMask* mask, DisplayNode* node);
void VisitDisplayNodeDraw(const LayerMask* mask, DisplayNode* node);
