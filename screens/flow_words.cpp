/*
 * Makes the two flow objects through one shared constructor.
 */
#include "screens/flow_words.h"

#include <new>

#include "engine/core/heap_object.h"

FlowWord* gFlowWordA = nullptr;
FlowWord* gFlowWordB = nullptr;

namespace {

FlowWord* ConstructFlowWord(void* memory) {
  // Plain new leaves the word indeterminate, so ClearFirstWord must follow before the object is
  // handed out.
  auto* object = new (memory) FlowWord;
  ClearFirstWord(object);
  return object;
}

}  // namespace

void ClearFirstWord(void* object) { static_cast<FlowWord*>(object)->word = 0; }

void CreateFlowWordA() { CreateHeapSingleton(gFlowWordA, &ConstructFlowWord); }
void CreateFlowWordB() { CreateHeapSingleton(gFlowWordB, &ConstructFlowWord); }
