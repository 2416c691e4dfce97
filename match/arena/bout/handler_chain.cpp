/*
 * Drives a singly linked chain of handlers through begin, steps and end, with the idle flag as the
 * gate: only a begin on a non-empty chain clears it, and the steps and the end return at once
 * while it is set. Ending leaves the nodes linked, so the same chain can begin again; clearing
 * deletes them without an OnEnd pass.
 */
#include "match/arena/bout/handler_chain.h"

#include "engine/core/heap_object.h"

HandlerChain* gSceneHandlerTable = nullptr;

void DeleteHandlerNode(HandlerNode* node, uint32_t flags) { DeleteHeapObject(node, flags); }

namespace {

template <typename Call>
void Walk(HandlerChain* chain, Call call) {
  for (HandlerNode* node = chain->head; node != nullptr;) {
    // The link is read before the call because the call may delete the node, as
    // ClearHandlerChain's does.
    HandlerNode* following = node->next;
    call(node);
    node = following;
  }
}

}  // namespace

void CallHandlerTable(HandlerChain* chain) {
  if (chain == nullptr) return;
  if (chain->head == nullptr) {
    chain->idleFlag = 1;
    return;
  }
  chain->idleFlag = 0;
  Walk(chain, [](HandlerNode* n) { n->OnBegin(); });
}

void StepHandlerChainA(HandlerChain* chain) {
  if (chain == nullptr || chain->idleFlag != 0) return;
  Walk(chain, [](HandlerNode* n) { n->OnStepA(); });
}

void StepHandlerChainB(HandlerChain* chain) {
  if (chain == nullptr || chain->idleFlag != 0) return;
  Walk(chain, [](HandlerNode* n) { n->OnStepB(); });
}

void EndHandlerChain(HandlerChain* chain) {
  if (chain == nullptr || chain->idleFlag != 0) return;
  Walk(chain, [](HandlerNode* n) { n->OnEnd(); });
  chain->idleFlag = 1;
}

void ClearHandlerChain(HandlerChain* chain) {
  if (chain == nullptr || chain->head == nullptr) return;
  Walk(chain, [](HandlerNode* n) { DeleteHandlerNode(n, 1); });
  chain->head = nullptr;
  chain->idleFlag = 1;
}

void BeginSingleWhenChainEmpty(const HandlerChain* chain, HandlerNode* handler) {
  if (chain == nullptr || handler == nullptr || chain->head != nullptr) return;
  handler->OnBegin();
}
