/*
 * Shows one of several marker elements per side in a 2D object it does not own, and reports when
 * the shown animation has ended. Setting a state hides the side's whole row, then restarts and
 * reveals the chosen element; the done query later looks up that same element through the stored
 * state. Set a state before asking whether it is done, since a new marker already holds state 0
 * with everything hidden.
 */
#include "screens/record_screen/side_selection_marker.h"

#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/records/player_record_data.h"
#include "match/fighter/facade_cues.h"
#include "screens/object_element_writes.h"
#include "ui/ag2d/ag2d_instance.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/object2d/object2d_services.h"

// Rows are sides and columns are states 0 to 2. The fourth column is hidden along with the others
// but not shown by SetSideMarkerState, because state 3 returns before the table lookup.
const int32_t SideMarkerElementTable[2][4] = {
    {record_data::kSideMarkerElements[0][0], record_data::kSideMarkerElements[0][1],
     record_data::kSideMarkerElements[0][2], record_data::kSideMarkerExtraElement[0]},
    {record_data::kSideMarkerElements[1][0], record_data::kSideMarkerElements[1][1],
     record_data::kSideMarkerElements[1][2], record_data::kSideMarkerExtraElement[1]},
};

SideSelectionMarker::SideSelectionMarker(Object2D* layer) : layer(layer) {
  for (const auto& row : SideMarkerElementTable) {
    for (int32_t element : row) SetObjectElementHidden(layer, element, 1);
  }
}

SideSelectionMarker* ConstructSideSelectionMarker(void* memory, Object2D* layer) {
  return memory != nullptr ? new (memory) SideSelectionMarker(layer) : nullptr;
}

SideSelectionMarker* DeleteSideSelectionMarker(SideSelectionMarker* marker, uint32_t flags) {
  if (marker == nullptr) return nullptr;
  if ((flags & 1) != 0) return DeleteHeapObject(marker, 1);
  marker->~SideSelectionMarker();
  return marker;
}

void SetSideMarkerState(SideSelectionMarker* marker, int32_t side, int32_t state, int32_t cueFlag) {
  if (marker == nullptr) return;
  if (side < 0 || side > 1 || state < 0 || state > kSideMarkerNone) {
    EngineLog().warn("side marker: side {} state {} ignored", side, state);
    return;
  }
  marker->state[side] = state;
  // Hiding the full row first keeps at most one element visible, whatever state came before.
  for (int32_t element : SideMarkerElementTable[side]) SetObjectElementHidden(marker->layer, element, 1);
  if (state == kSideMarkerNone) return;
  const int32_t element = SideMarkerElementTable[side][state];
  if (element >= 0) {
    // The animation is reset before the element is revealed, so it does not appear at its old end
    // position.
    if (Ag2dInstance* instance = LookupKeyedRecord(marker->layer, element)) Ag2dResetInstance(instance);
    SetObjectElementHidden(marker->layer, element, 0);
  }
  // Reached for states 0 to 2 even when the column has no element, so the cue still sounds.
  FacadePlayCue(cueFlag != 0 ? kSideMarkerCue : kSideMarkerQuietCue);
}

int32_t IsSideMarkerDone(SideSelectionMarker* marker, int32_t side) {
  if (marker == nullptr || side < 0 || side > 1) return 0;
  const int32_t state = marker->state[side];
  if (state < 0 || state >= kSideMarkerNone) return 0;
  const int32_t element = SideMarkerElementTable[side][state];
  if (element < 0) return 0;
  Ag2dInstance* instance = LookupKeyedRecord(marker->layer, element);
  // A marker element whose animation the layer does not hold has nothing to
  // play: it counts as done (named once), so the choosing is never held.
  if (instance == nullptr) {
    // One flag serves both sides, so a marker logs this at most once however often it is polled.
    if (marker->missingNamed == 0)
      EngineLog().info(LOGLINE_RECORD_SCREEN_MARKER_ELEMENT " {} has no animation; not waited for", element);
    marker->missingNamed = 1;
    return 1;
  }
  return instance->finished != 0 ? 1 : 0;
}

void DrawSideSelectionMarker(SideSelectionMarker* marker) {
  if (marker == nullptr || marker->layer == nullptr) return;
  // Both nodes are submitted whatever the states are; the hidden flags carry the choice of
  // element.
  for (int32_t node : kSideMarkerDrawNodes) Draw2DObject(marker->layer, node, 1, 0);
}
