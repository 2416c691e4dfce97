// The model pass's entry for a list of models handed over by the sub-model
// sets. No pass of the renderer draws such a list yet: the entry keeps,
// per thread, the last list handed to it and a count of hand-overs, so
// that the drawing can be followed.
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
