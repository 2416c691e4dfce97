// The pieces that load the in-game screens' pack set and hold what it
// becomes:
//   - `FlowPackLoader`: the resource handle that loads the flow's pack set
//     file; its construction raises the load status's busy word (doubling
//     it, 1 from 0), its data operation hands the file to LoadFlowPackSet
//     (screens/ingame_screens/elements/flow_resource_holder.h), which lowers it again;
//   - `ResourceSetHolder`: the owner of the screen resource set of one slot
//     (a 2D asset bank: texture sets under keys 0..99, layout packs under
//     10000..10099), from which the layout objects take their layouts and
//     handle tables and the flow its view keys;
//   - the text style table: three text styles (font assets), each with its
//     own screen text item, built from a text-style pack (asset k from its
//     keys 10k and 10k + 1).
#pragma once

#include <cstdint>

#include "engine/files/resource_handle.h"
#include "render/resources/handle_table.h"

struct PachHandle;
class Asset2DBank;
class FontAsset;
class ScreenTextItem;

class FlowPackLoader : public ResourceHandle {
 public:
  FlowPackLoader() = default;
  ~FlowPackLoader() override;
  // FlowPackLoaderReady.
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;
};

// ResourceHandleInit, the busy word raised, the load by name started.
FlowPackLoader* ConstructFlowPackLoader(void* memory, const char* name);
FlowPackLoader* DeleteFlowPackLoader(FlowPackLoader* loader, uint32_t flags);
// The data operation: the pack set built into the flow's screen resources
// (FlowResourceHolderGlobal), the busy word halved; answers 0, so the
// handle marks the load finished.
uint32_t FlowPackLoaderReady(FlowPackLoader* loader, uint8_t* data, uint32_t size);

// The load status's busy word (the flow's bit counter's current bit); 0
// without the status record.
uint32_t FlowLoadBusyWord();

class ResourceSetHolder {
 public:
  ResourceSetHolder() = default;
  // DestroyResourceSetHolder: the set deleted.
  virtual ~ResourceSetHolder();
  ResourceSetHolder(const ResourceSetHolder&) = delete;
  ResourceSetHolder& operator=(const ResourceSetHolder&) = delete;

  Asset2DBank* set = nullptr;  // owned; null when it could not be made
};

// The set made on the current heap and loaded from the pack: its records
// on `heap` (the last heap for -1), the texture pages' packs taken from the
// top of the last heap. A holder without a set when the set cannot be had.
ResourceSetHolder* ConstructResourceSetHolder(void* memory, const uint32_t* parameters,
                                              const PachHandle* pack, int32_t heap);
ResourceSetHolder* DeleteResourceSetHolder(ResourceSetHolder* holder, uint32_t flags);

// The page handles of texture set `id` of the set and their count; null
// (count 0) without them.
const HandleRef* FindSetResource(const Asset2DBank* set, uint16_t id, uint32_t* count);
// The pack of data entry `id`; null without it.
const PachHandle* FindSetTable(const Asset2DBank* set, uint16_t id);
// FindSetResource(holder's set, 90): the view keys of the slot.
const HandleRef* GetViewPairTable(const ResourceSetHolder* holder, uint32_t* count);

// A text style table: style k for style number k, or null.
struct TextStyleTable {
  FontAsset* styles[3] = {};
};

// Styles 0, 1, 2 from the pack's keys 0, 10 and 20 (a style whose key or
// data is missing stays null), each style a font asset with its own screen
// text item, on the screen heap; style 0's item takes layout mode word 2.
void BuildTextStyleTable(TextStyleTable* table, const PachHandle* pack);
// Every style destroyed with its item and freed; the entries null.
void ReleaseTextStyleTable(TextStyleTable* table);
// The screen text item of style k; null for a null table or style.
ScreenTextItem* GetTextStyleItem(const TextStyleTable* table, int32_t k);
