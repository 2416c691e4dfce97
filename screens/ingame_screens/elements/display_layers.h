// The layer-masked walks of the in-game display trees and the linking of
// their nodes (the node classes: screens/ingame_screens/elements/display_node.h).
#pragma once

#include <cstdint>

#include "screens/ingame_screens/elements/display_node.h"

using LayerMask = uint32_t;

inline bool LayerInMask(uint32_t layer, LayerMask mask) { return (LayerBit(layer) & mask) != 0; }

// Links node under owner after every child whose order key is less than or
// equal to its own; answers node.
DisplayNode* InsertDisplayNode(DisplayNode* owner, DisplayNode* node);
// Unlinks node from its owner's child list and clears its owner and next
// sibling; a node without an owner is left alone (also called UnlinkNode).
void RemoveDisplayNode(DisplayNode* node);
inline void UnlinkNode(DisplayNode* node) { RemoveDisplayNode(node); }
// UpdateNodeIfEnabled (DrawNodeIfEnabled) for each child of node, with the
// mask; the next sibling is read before a child is visited, so a child may
// unlink itself.
void UpdateDisplayNodes(DisplayNode* node, LayerMask mask);
void DrawDisplayNodes(DisplayNode* node, LayerMask mask);
