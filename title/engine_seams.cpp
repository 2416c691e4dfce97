// The engine area's seams: what the boot installs and what stays empty.
#include "engine/indexed_registry.h"
#include "match/fighter/facade_cues.h"
#include "render/effects/ctrp/data_file_loader.h"
#include "title/boot_seams.h"
#include "ui/feedback_table.h"
#include "ui/input/controller_device.h"
#include "ui/records/id_record_loaders.h"

namespace {

// The feedback sink of the boot-created feedback set-up: the id is played
// as a front-end cue.
void PlayFeedbackCue(int32_t id, int32_t) { FacadeQuerySlot2(uint16_t(id)); }

const BootSeam kEngineSeams[] = {
    // The graphics resource loader's client steps: the effect loaders'
    // frame swap and pass.
    {"SetResourceLoaderClientSteps", &EffectLoaderStepsInstalled, nullptr},
    // Installed before the pad input boot (title/boot_sequence.cpp).
    {"CreateRegistryDriver", [] { return CreateRegistryDriver == &CreateControllerDevice; }, nullptr},
    {"FeedbackSink", [] { return FeedbackSink != nullptr; }, nullptr},
    {"gIdRecordStorePort", [] { return gIdRecordStorePort.loadPackIdRecords != nullptr; },
     "the system services' record store loaders"},
};

}  // namespace

std::span<const BootSeam> EngineSeams() { return kEngineSeams; }

void InstallEngineSeams() {
  InstallEffectLoaderSteps();
  CreateRegistryDriver = &CreateControllerDevice;
  SetUpFeedback(&PlayFeedbackCue);
}

void RemoveEngineSeams() {
  RemoveFeedback();
  CreateRegistryDriver = &CreateBaseRegistryDriver;
  RemoveEffectLoaderSteps();
}
