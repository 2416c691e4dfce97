// An effect set: one loaded effect file of up to 255 items with per-item
// state, a frame-handler part (item-state update) and a job-handler part
// (drawing on a job worker).
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/files/resource_handle.h"
#include "engine/math/math_types.h"
#include "render/effects/effect_item.h"
#include "render/resources/graphics_resource.h"
#include "render/resources/handle_table.h"

inline constexpr uint32_t kEffectSetMaxItems = 255;
inline constexpr uint16_t kEffectSetIndexKey = 16000;
inline constexpr uint32_t kEffectIndexRecordSize = 36;

// The descriptor kinds by the file their set is read from (the two fx kinds
// share their names); the no-file kind and kinds from 8 on name no file.
enum EffectSetKind : uint32_t {
  kEffectSetFx = 0,
  kEffectSetFxShared = 1,
  kEffectSetStage = 2,
  kEffectSetCommon = 3,  // by the game's mode, with no number
  kEffectSetNoFile = 4,
  kEffectSetCharacter = 5,
  kEffectSetMenu = 6,   // no alternative name
  kEffectSetEvent = 7,  // no alternative name
};

struct EffectSetDescriptor {
  uint32_t kind;
  int32_t number;
  uint16_t size;
  int32_t frameGroup;
  int32_t jobGroup;
  int32_t heapIndex;  // negative: the last heap
};

void FillEffectSetDescriptor(EffectSetDescriptor* descriptor, uint32_t kind, int32_t number, uint16_t size,
                             int32_t frameGroup, int32_t jobGroup, int32_t heapIndex);

class EffectSet;

// The frame-handler part: the per-frame item-state update.
class EffectSetFramePart : public FrameHandler {
 public:
  EffectSetFramePart(EffectSet* owner, HandlerGroup group) : FrameHandler(group, 1), owner_(owner) {}
  void Run() override;

 private:
  EffectSet* owner_;
};

// The job-handler part: the drawing.
class EffectSetJobPart : public JobHandler {
 public:
  EffectSetJobPart(EffectSet* owner, HandlerGroup group) : JobHandler(group, 1), owner_(owner) {}
  void Run() override;

 private:
  EffectSet* owner_;
};

// The resource-handle base receives the set's file when it is loaded in
// the background (its data operation runs LoadEffectSet).
class EffectSet : public ResourceHandle {
 public:
  // ConstructEffectSet: initial state, handlers, shader handles, and the
  // file: loaded at once when resident, later when it arrives, or a ready
  // set without items when the directory index does not know it.
  explicit EffectSet(const EffectSetDescriptor& descriptor);
  // EffectSetDtor: cancels the graphics loads of the 255 record positions,
  // destroys the records last to first and frees their block, then the
  // graphics resources, the job-handler part, the frame-handler part and
  // the resource-handle base go, in this order.
  ~EffectSet() override;
  // OnEffectSetFileLoaded; frees a delivered buffer the handle owns.
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;

  EffectSetFramePart framePart;
  EffectSetJobPart jobPart;
  // Element 0 of an array block that keeps its count in front; null when
  // nothing was loaded.
  DataFileLoader* items = nullptr;
  uint8_t active[kEffectSetMaxItems];
  uint8_t graphicsReady[kEffectSetMaxItems];
  uint8_t skipGraphicsCheck[kEffectSetMaxItems];
  int32_t graphicsLink[kEffectSetMaxItems];
  uint8_t startB[kEffectSetMaxItems];
  uint32_t startC[kEffectSetMaxItems];
  uint32_t ready = 0;  // the set's own ready word (the handle keeps another)
  uint32_t itemCount = 0;
  EffectSetDescriptor descriptor;
  // One per item position, for items with graphics of their own. Declared
  // after the handler parts: the teardown destroys them (last to first)
  // before the job-handler and frame-handler parts.
  GraphicsResource graphics[kEffectSetMaxItems];
  HandleRef effectShader{0, nullptr};
  HandleRef passParamA{0, nullptr};
  HandleRef passParamB{0, nullptr};
  // The set's file name (for the log), and how many of its effects the
  // last drawing drew quads of (the drawing's own thread writes it).
  char fileName[64] = {};
  uint32_t effectsDrawn = 0;
};

// The records' part of the teardown, also run before a second delivery
// replaces the items: CancelGraphicsLoad on each of the 255 record
// positions (whether or not the array exists), the records destroyed last
// to first, the array block freed (kind 2) and the records address cleared.
void ReleaseEffectSetRecords(EffectSet* set);

// Deleting destructor: bit 0 of flags frees the set's block.
EffectSet* EffectSetDeletingDtor(EffectSet* set, uint32_t flags);

// The file name of the descriptor into name (at least 64 bytes).
void BuildEffectSetFileName(char* name, uint32_t nameSize, const EffectSetDescriptor& descriptor);
void LoadEffectSet(EffectSet* set, const uint8_t* data, uint32_t size);
// Reads the 36-byte index records (count in byte 0, records from byte 2);
// records beyond the bytes present are not read.
void ReadEffectSetIndex(EffectSet* set, const uint8_t* data, uint32_t size);
// Answers 0: the resource handle then marks itself ready.
uint32_t OnEffectSetFileLoaded(EffectSet* set, const uint8_t* data, uint32_t size);
void EffectSetFrameUpdate(EffectSet* set);
void DrawEffectSet(EffectSet* set);

// The drawing settings read by DrawEffectSet.
class EffectDrawSettings : public FrameHandler, public JobHandler {
 public:
  EffectDrawSettings();  // ConstructEffectDrawSettings
  // The update dispatcher deletes its handlers when it goes, so whoever
  // deletes this object first clears the global with it.
  ~EffectDrawSettings() override;
  uint32_t drawMode = 0;
  float drawParam;
};
extern EffectDrawSettings* gEffectDrawSettings;

// The view state a drawing computes, one copy per drawing thread: the two
// job workers draw sets at the same time.
struct EffectViewState {
  Matrix4 transform;
  Vector4 points[4];
};
EffectViewState& CurrentEffectView();
