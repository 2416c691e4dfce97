/*
 * Turns choices made on the set B screen into changes of the current state module, and composes a
 * counted message for display. Both commits follow the same path: find the entry, build an item
 * record, have the controller check it, then pass entry, record and the check's results to
 * RunStateChange. They return 0 when there is no state module or the check refuses, and 1
 * otherwise.
 */
#include "screens/set_b/panels/state_commits.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/frame_note.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/records/state_records.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/text/string_utils.h"
#include "match/state/game_state_singleton.h"
#include "match/state/state_module.h"
#include "screens/set_a/panel_item_lists.h"
#include "screens/set_b/panels/entry_collectors.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/set_b_data.h"
#include "ui/object2d/object2d_services.h"

namespace sbd = set_b_data;

int32_t CommitStateSelection(ScreenSetBPanel*, int32_t a, int32_t b, int32_t c, int32_t d) {
  StateModule* s = GetCurrentStateModule();
  if (s == nullptr) return 0;
  BuildCatalogueListing(GetStateGlobalA(), a, b, sbd::kColumnListingMode, sbd::kColumnListingTag);
  const int32_t entry = StateSequenceEntryOfSlot(s, b);
  ItemRecord record;
  ComposeItemRecord(s, record.data(), b, c, 0, 0, 0);
  int32_t check[7];
  if (CheckSelectionAllowed(gScreenSetBController, check, entry, record.data(), -1, -1) == 0) {
    EngineLog().debug(LOGLINE_SET_B_START LOGLINE_SET_B_STATE_REFUSES " {} for column {}", c, b);
    return 0;
  }
  // `check` was filled by the call above, so the change can only run after a check that passed.
  RunStateChange(entry, record.data(), check, d);
  EngineLog().debug(LOGLINE_SET_B_COLUMN_TAKES({}, {}) "{}", b, c, ScriptFrameNote());
  return 1;
}

// Returns 1 for an accepted edit even when nothing differed, so 1 does not prove that a state
// change ran.
int32_t CommitSlotRecordEdit(ScreenSetBPanel*, const uint8_t* edited, int32_t e) {
  StateModule* s = GetCurrentStateModule();
  if (s == nullptr || edited == nullptr) return 0;
  const int32_t entry = StateEntryOfSlot(CurrentListColumn());
  const uint8_t* current = entry >= 0 ? GetEntryItem(s, entry) : nullptr;
  ItemRecord working, reference;
  if (current != nullptr) CopySlotRecord(working.data(), current);
  // The reference keeps the record as it was before the edit, because `working` is overwritten
  // once the check has passed.
  CopySlotRecord(reference.data(), working.data());
  int32_t check[7];
  if (CheckSelectionAllowed(gScreenSetBController, check, entry, working.data(), -1, -1) == 0) return 0;
  CopySlotRecord(working.data(), edited);
  // An edit identical to the current record starts no state change.
  if (std::memcmp(working.data(), reference.data(), ItemRecordLayout::kSize) != 0)
    RunStateChange(entry, working.data(), check, e);
  return 1;
}

void FormatCountMessage(ScreenSetBPanel*, char* dst, int32_t dstSize, int32_t numberA, int32_t numberB,
                        int32_t nameTextId) {
  if (dst == nullptr || dstSize <= 0) return;
  const char* name = LookupText(nameTextId);
  char a[16], b[16];
  // Sixteen bytes hold any 32-bit value: -2147483648 takes 11 characters plus the terminator.
  std::snprintf(a, sizeof a, "%d", numberA);
  std::snprintf(b, sizeof b, "%d", numberB);
  char templ[sbd::kCountMessageBytes];
  CopyStringSafeN(templ, sizeof templ,
                  LookupText(sbd::kCountMessageText) != nullptr ? LookupText(sbd::kCountMessageText) : "",
                  sizeof templ - 1);
  // The placeholders in their order: the name, number A, number B.
  const char* values[3] = {name != nullptr ? name : "", a, b};
  std::string text = templ;
  for (int32_t k = 0; k < 3; ++k) {
    const size_t at = text.find(sbd::kCountMessagePlaceholders[k]);
    // Only the first occurrence of each placeholder is replaced, and a template without one simply
    // loses that value.
    if (at != std::string::npos) text.replace(at, std::strlen(sbd::kCountMessagePlaceholders[k]), values[k]);
  }
  if (text.size() > size_t(sbd::kCountMessageBytes - 1)) text.resize(size_t(sbd::kCountMessageBytes - 1));
  // A message that does not fit is not written; the destination is left
  // the empty text rather than whatever it held (it may not be terminated).
  if (CopyStringSafe(dst, dstSize, text.c_str()) != kCopyDone) dst[0] = '\0';
}
