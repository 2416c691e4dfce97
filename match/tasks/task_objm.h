// The stage objects' object tasks: 'OBJM' (an object parameter's motion,
// keyed by the object's record key) and 'OBJB' (a body object). Least
// forms: the construction arguments and the mode word; what the tasks do
// each frame belongs to the object task code, which is not built yet.
#pragma once

#include <cstdint>

#include "base/blob.h"
#include "engine/core/task_list.h"

class ModelRenderNode;

class TaskOBJM : public TaskBase {
 public:
  // ConstructTaskOBJM (task, key, 0, 0, node): mode word 1.
  TaskOBJM(uint32_t key, uint32_t a, uint32_t b, ModelRenderNode* node)
      : TaskBase(FourCC("OBJM")), key(key), wordA(a), wordB(b), node(node) {
    payload = this;
  }
  uint32_t key;
  uint32_t wordA;
  uint32_t wordB;
  ModelRenderNode* node;
  uint32_t modeWord = 1;
};

class TaskOBJB : public TaskBase {
 public:
  // ConstructTaskOBJB (task, node, hasParam).
  TaskOBJB(ModelRenderNode* node, uint32_t hasParam)
      : TaskBase(FourCC("OBJB")), node(node), hasParam(hasParam) {
    payload = this;
  }
  ModelRenderNode* node;
  uint32_t hasParam;
};
