// Slot data: one participant's place in a match (276 bytes, layout in
// record_layouts.h), and the small helpers shared by the match set-up, the
// game root's slot table and the screens.
#pragma once

#include <cstdint>

void InitSlotRecordData(uint8_t* slot);
inline void InitSlotRecordDataB(uint8_t* slot) { InitSlotRecordData(slot); }
uint8_t* ConstructSlotRecordData(uint8_t* slot);
// Fills the three 8-byte number texts; -1 gives the placeholder text.
void SetSlotNumberTexts(uint8_t* slot, int32_t first, int32_t second, int32_t third);
// The nine slot positions walked by the restore routine and the stage update.
void FillSlotVisitList(int32_t* list);
int32_t ClampIndex32(int32_t value);

// The root slot number of participant k: k itself while the boot-created
// participant table does not exist (it maps participants one to one), else
// that table's signed mapping byte (-1 = none).
int32_t GetEntry80Byte4(int32_t k);
// Installs the participant table's mapping bytes (null: identity mapping).
void SetParticipantSlotMap(const int8_t* map, int32_t count);
