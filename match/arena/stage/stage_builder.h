// Stage creation: the stage resource whose file is the stage's pack, its
// loaded operation CreateStage, and BuildArena, the fixed-order builder of
// the stage root. The stage is built on the thread that completes the
// resource (a loader thread while frames run), on heap 10, and left
// switched off; `ArenaObject` is set only once it is whole.
#pragma once

#include <cstdint>

#include "engine/boot/hooked_resource.h"
#include "engine/files/resource_handle.h"

class TaskgSTG;
struct PachHandle;

// The loadable registry entry's words the stage resource keeps: the four
// parameter words (the third is `loadOption`, never freed here).
class StageResource : public HookedResource {
 public:
  // ConstructStageResource: the configuration words (null: the hooked
  // resource's defaults), the number and the two words; `paramBlock` null.
  StageResource(const uint32_t paramRecord[4], uint32_t stageNumber, uint32_t wordB, uint32_t wordC);
  ~StageResource() override;
  // CreateStage on the delivered pack. A file that could not be read
  // arrives as a null buffer of size 0: nothing is built.
  void HandleData(uint8_t* buffer, uint32_t size) override;
  // Clears the stage loader's pending mark (also after a failed read or build).
  void AfterData() override;

  char registryName[17] = {};  // up to 16 characters of the name it was loaded by
  uint32_t stageNumber;
  uint32_t wordB;
  uint32_t wordC;
  uint8_t* paramBlock = nullptr;  // freed by the destructor (array kind)
  uint32_t paramBlockSize = 0;    // its bytes, set with it
};

// LoadStageResource: loads the stage file of the resource's number.
void LoadStageResource(StageResource* resource);
// The loadable registry entry's operations (the hooked resource's SetConfig
// and LoadFile): the four configuration words copied in; the load by name,
// keeping up to 16 characters of it.
void BootRegistryEntrySet(StageResource* resource, const uint32_t record[4]);
void BootRegistryName(StageResource* resource, const char* name);

// The boot-created registry of loadable entries as the stage builder sees
// it: its first word heads its list. Nothing in the game makes this object,
// so the global stays null and clearing its head does nothing.
struct BootRegistryObject {
  uintptr_t head = 0;
};
extern BootRegistryObject* gBootRegistryObject;
void ClearStepWord(BootRegistryObject* object);
// ClearRegistryHead: the registry's first word 0 (nothing without one).
void ClearRegistryHead();
// The stage file name of a number into the destination (at least 32 bytes).
void FormatStageFileName(char* destination, uint32_t capacity, int32_t number);
// 0..9999 whose file exists: 1; else 0 (without asking the file layer).
int32_t StageFileExists(int32_t number);

// Builds the stage from the pack bytes: a non-owning pack over exactly
// `size` bytes, heap 10, the root (none when its allocation fails: then
// `ArenaObject` stays null), BuildArena, `ArenaObject`; the heap put back.
void CreateStage(StageResource* resource, const uint8_t* data, uint32_t size);
// The build steps in their fixed order; the last switches the stage off.
void BuildArena(TaskgSTG* stage, const PachHandle* pack);
// The node-tree holders A and B in their globals (null when they cannot
// be had; a holder already there is replaced, not freed).
void CreateNodeTreeHolderA();
void CreateNodeTreeHolderB();
// The 'CMVB' task, appended to the stage.
void AttachCmvbTask(TaskgSTG* stage);

// The stage loader's pending mark; null until its owner installs it.
struct StageBuildPorts {
  void (*clearStagePending)() = nullptr;
};
extern StageBuildPorts gStageBuildPorts;
