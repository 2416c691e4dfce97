#include "match/motion/match_setup_job.h"

#include "engine/core/heap_object.h"

SceneJob* Sequence6JobFactory::Create(int32_t) { return NewHeapObject<MatchSetupJob>(); }
