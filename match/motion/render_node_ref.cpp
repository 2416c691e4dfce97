/*
 * Ties a render node's paired set-up operations to flags in a holder, so that ReleaseNodeHolder
 * undoes just the ones that were begun and deletes the node only when the holder allocated it.
 */
#include "match/motion/render_node_ref.h"

#include "render/scene/render_node_b.h"

void InitNodeHolder(NodeHolder* holder, RenderNodeB* node) {
  if (holder == nullptr) return;
  *holder = NodeHolder{};
  if (node != nullptr) {
    holder->node = node;
  } else {
    holder->node = AllocRenderNodeB();
    holder->ownsNode = 1;
  }
}

void ActivateNodeHolder(NodeHolder* holder, uint32_t sizeA, uint32_t sizeB) {
  if (holder == nullptr) return;
  if (holder->node != nullptr) holder->node->Configure(sizeA, sizeB);
  holder->activated = 1;
}

void PrepareNodeElements(NodeHolder* holder, int32_t count) {
  if (holder == nullptr) return;
  if (holder->node != nullptr) holder->node->Prepare(count);
  holder->elementsPrepared = 1;
}

void ReleaseNodeHolder(NodeHolder* holder) {
  if (holder == nullptr) return;
  if (RenderNodeB* node = holder->node) {
    if (holder->pendingC != 0) {
      node->SetParamTable(nullptr, 0);
      holder->pendingC = 0;
    }
    if (holder->elementsPrepared != 0) {
      node->Prepare(0);
      holder->elementsPrepared = 0;
    }
    if (holder->pendingB != 0) {
      node->Attach(0, 0);
      holder->pendingB = 0;
    }
    if (holder->activated != 0) {
      node->ReleaseData();
      holder->activated = 0;
    }
  }
  if (holder->ownsNode != 0) {
    // The node can be null here although ownsNode is 1, when the allocation gave none. Clearing
    // the pointer afterwards keeps a second release from deleting the node twice.
    if (holder->node != nullptr) RenderNodeBDelete(holder->node, 1);
    holder->node = nullptr;  // ownsNode stays as it is
  }
}
