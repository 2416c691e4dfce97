/*
 * Writes the statistics page's values into numbered elements of the controller's page object.
 * FillStatsPage gathers the counts from the local record store or from user 0's online record,
 * depending on the controller's source, then passes them through the small element helpers. Texts
 * are first formatted into buffers of the controller and then given to their elements. The group
 * is made visible at the end, after its values are in place.
 */
#include "screens/frontend/stats_page_content.h"

#include <cstring>

#include "base/blob.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_store.h"
#include "engine/records/player_records.h"
#include "engine/records/record_store_init.h"
#include "engine/text/integer_text.h"
#include "online/online_user_records.h"
#include "screens/frontend/front_end_controller.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/frontend_wrappers.h"
#include "screens/frontend/stat_record_ops.h"
#include "screens/frontend/stats_ratio_text.h"
#include "screens/profile/profile_manager.h"
#include "ui/draw2d/scene2d_records.h"
#include "ui/object2d/object2d_services.h"

namespace fd = frontend_data;

namespace {

using StatsInventory = RecordStoreInitLayout;
// The result counters in front of the balance.
constexpr size_t kStatsWinCount = 72;
// Byte offsets into the record store, four bytes apart like the big-endian words StatsWord reads
// there.
constexpr size_t kStatsLossCount = 76;
constexpr size_t kStatsThirdCount = 80;

// Null for a missing controller; the callers test the result, so an element that is not found is
// skipped.
Scene2DElement* StatsElement(FrontEndController* controller, int32_t n) {
  return controller != nullptr ? Object2DElement(controller->pageObject, n) : nullptr;
}

void StatsSetNumber(FrontEndController* controller, int32_t n, int32_t value) {
  if (Scene2DElement* e = StatsElement(controller, n)) {
    e->numberValue = value;
    e->numberShown = 1;
  }
}

// The callers here pass buffers that are members of the controller, not locals, so the text
// outlives the call that sets it.
void StatsSetText(FrontEndController* controller, int32_t n, const char* text) {
  if (Scene2DElement* e = StatsElement(controller, n)) {
    e->content = text;
    e->numberShown = 0;
  }
}

// The word is reinterpreted as signed, so stored bytes FF FF FF FF read as -1.
int32_t StatsWord(const uint8_t* inventory, size_t offset) {
  return inventory != nullptr ? int32_t(LoadBE32(inventory + offset)) : 0;
}

}  // namespace

void SetSourceLabel(FrontEndController* controller, int32_t source) {
  if (controller == nullptr) return;
  FillRecordSlot(controller->pageObject, fd::kStatsSourceLabelElement,
                 fd::kStatsSourceTexts[source == 0 ? 0 : 1]);
}

void ShowPlayerName(FrontEndController* controller) {
  if (controller == nullptr) return;
  // The zeroed local is one byte larger than nameText. The whole field is copied, which wipes the
  // rest of a longer earlier name, and its last byte is then forced to zero, cutting a name that
  // would fill it.
  char name[sizeof(controller->nameText) + 1] = {};
  GetActiveProfileName(name);
  std::memcpy(controller->nameText, name, sizeof(controller->nameText));
  controller->nameText[sizeof(controller->nameText) - 1] = '\0';
  StatsSetText(controller, fd::kStatsNameElement, controller->nameText);
}

void SetStatsRecordsHidden(FrontEndController* controller, uint32_t hidden) {
  for (int32_t n : fd::kStatsGroupElements) {
    if (Scene2DElement* e = StatsElement(controller, n)) e->hidden = hidden;
  }
}

void UpdateSignInRecords(FrontEndController* controller) {
  const uint32_t hidden = IsProfileSlotReady() != 0 ? 0 : 1;
  for (int32_t n : fd::kStatsSignInElements) {
    if (Scene2DElement* e = StatsElement(controller, n)) e->hidden = hidden;
  }
}

void SetStatsNumberText(FrontEndController* controller, int32_t value) {
  if (controller == nullptr) return;
  std::memset(controller->numberText, 0, sizeof(controller->numberText));
  FormatInteger(controller->numberText, fd::kStatsNumberTextBytes, value, 1, 0);
  StatsSetText(controller, fd::kStatsBalanceElement, controller->numberText);
}

void FormatRatioText(FrontEndController* controller, int32_t a, int32_t b) {
  // The char* argument selects the overload of stats_ratio_text.h, so this does not call itself.
  if (controller != nullptr) FormatRatioText(controller->ratioText, a, b);
}

void FillStatsPage(FrontEndController* controller) {
  if (controller == nullptr) return;
  uint8_t* inventory = GetRecordStoreBase();
  const uint8_t* counted = FindWordEntry(inventory, fd::kStatsCountedKey);
  int32_t c[3] = {};
  if (controller->source == 0) {
    c[0] = StatsWord(inventory, kStatsWinCount);
    c[1] = StatsWord(inventory, kStatsLossCount);
    c[2] = StatsWord(inventory, kStatsThirdCount);
  } else {
    OnlineRecord record;
    OnlineRecordCtor(&record);
    FillOnlineRecordForUser(0, &record);
    c[0] = GetStatCount(&record, online_stat::kWins);
    c[1] = GetStatCount(&record, online_stat::kLosses);
    c[2] = GetStatCount(&record, online_stat::kThirdCount);
  }
  // Only wins and losses enter the ratio; the third count is just displayed. With 3 wins and 1
  // loss the share is 3 / 4 = 0.75 before scaling.
  FormatRatioText(controller, c[0], c[1]);
  for (int32_t k = 0; k < 3; ++k) StatsSetNumber(controller, fd::kStatsCountElements[k], c[k]);
  StatsSetText(controller, fd::kStatsRatioElement, controller->ratioText);
  SetStatsNumberText(controller, StatsWord(inventory, StatsInventory::kBalance));
  // The counted value is the big-endian 16-bit field two bytes into the entry; without an entry
  // the page shows 0.
  StatsSetNumber(controller, fd::kStatsCountedElement,
                 counted != nullptr ? int32_t(LoadBE16(counted + 2)) : 0);
  for (int32_t k = 0; k < fd::kStatsMeterRows; ++k) {
    const MeterPair pair = GetMeterPair(inventory, k);
    const int32_t meter = pair.meter;
    const int32_t level = pair.level;
    // Rows repeat the same elements at a fixed stride: row 2 uses each base number plus twice the
    // stride.
    const int32_t step = fd::kStatsMeterRowStride * k;
    StatsSetNumber(controller, fd::kStatsMeterLevelElement + step, level);
    StatsSetNumber(controller, fd::kStatsMeterValueElement + step, meter);
    if (Scene2DElement* e = StatsElement(controller, fd::kStatsMeterBarElement + step)) {
      // Two separate float multiplications; folding the two constants into one could round
      // differently.
      const float scaled = float(meter) * fd::kStatsMeterScaleA;
      e->scaleX = scaled * fd::kStatsMeterScaleB;
    }
  }
  // Comes last, so a group hidden during an online fetch reappears with its new values.
  SetStatsRecordsHidden(controller, 0);
}
