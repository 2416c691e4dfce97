// A handler chain: a singly linked list of handler nodes that the arena
// scene and the arena managers drive through one cycle (begin, two kinds of
// step, end). The idle flag keeps the steps and the end from running
// outside a cycle. Game thread only.
#pragma once

#include <cstdint>

class HandlerNode {
 public:
  virtual ~HandlerNode() = default;
  virtual void OnBegin() {}
  virtual void OnStepA() {}
  virtual void OnStepB() {}
  virtual void OnEnd() {}

  HandlerNode* next = nullptr;
};

// The deleting destructor (bit 0 of flags frees the node's block).
void DeleteHandlerNode(HandlerNode* node, uint32_t flags);

struct HandlerChain {
  HandlerNode* head = nullptr;
  uint32_t idleFlag = 1;  // 1: no cycle running
};

// The scene handler table the arena scene reset begins (null while the
// scene has none).
extern HandlerChain* gSceneHandlerTable;

// Begin: a non-empty chain clears the idle flag and begins every node; an
// empty one becomes idle.
void CallHandlerTable(HandlerChain* chain);
void StepHandlerChainA(HandlerChain* chain);
void StepHandlerChainB(HandlerChain* chain);
// Ends every node and becomes idle; nothing while idle.
void EndHandlerChain(HandlerChain* chain);
// Deletes every node; a chain that had nodes becomes empty and idle, an
// empty chain keeps its flag.
void ClearHandlerChain(HandlerChain* chain);
// Begins the unlinked handler when the chain is empty; never changes the chain.
void BeginSingleWhenChainEmpty(const HandlerChain* chain, HandlerNode* handler);
