// Slot data: one participant's place in a match (276 bytes, layout in
// record_layouts.h), and the small helpers shared by the match set-up, the
// game root's slot table and the screens.
#pragma once

#include <cstdint>

void InitSlotRecordData(uint8_t* slot);
uint8_t* ConstructSlotRecordData(uint8_t* slot);
// Fills the three 8-byte number texts; -1 gives the placeholder text.
void SetSlotNumberTexts(uint8_t* slot, int32_t first, int32_t second, int32_t third);
// The nine slot positions walked by the restore routine and the stage update.
void FillSlotVisitList(int32_t* list);
int32_t ClampSlotTableIndex(int32_t value);

// The root slot number of participant k (`ResolveRecordSlot`): k itself
// while the shared slot table's header is non-zero, or while the boot
// record table does not exist (it maps participants one to one); else that
// table's signed slot byte of actor record k (255 reads -1: none; -1 too
// for a k outside the table).
int32_t ResolveRecordSlot(int32_t k);
// Installs the boot record table's slot bytes: `count` bytes `stride`
// bytes apart (null: identity mapping). The record table owns them.
void SetParticipantSlotMap(const int8_t* map, int32_t count, uint32_t stride = 1);
// Installs the shared slot table's header word (null: no table).
void SetParticipantSlotHeader(const uint32_t* header);
