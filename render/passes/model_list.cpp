/*
 * Keeps, per thread, a submission count and a copy of the last list's pointers; the models are not
 * copied.
 */
#include "render/passes/model_list.h"

namespace {
thread_local SubmittedModelList tSubmitted;
}

void SubmitModelList(SkeletonModel* const* list, uint32_t count) {
  if (list == nullptr || count == 0) return;
  ++tSubmitted.submissions;
  tSubmitted.models.assign(list, list + count);
}

const SubmittedModelList& ThreadSubmittedModels() { return tSubmitted; }
