// The entry through which the match hands a list of models (an actor's
// model and its sub-models, in their slot order) to the model pass. It
// keeps, per thread, the number of lists handed over and the last list;
// the models themselves are render nodes that the passes draw from their
// own lists.
#pragma once

#include <cstdint>
#include <vector>

class SkeletonModel;

struct SubmittedModelList {
  uint32_t submissions = 0;            // lists handed over on this thread
  std::vector<SkeletonModel*> models;  // the last one
};

// Nothing for a count of 0 (or a null list).
void SubmitModelList(SkeletonModel* const* list, uint32_t count);
// What the calling thread handed over.
const SubmittedModelList& ThreadSubmittedModels();
