// The load flow's repair of saved data that is usable after repair: owned
// items whose slot no longer allows them take the slot's default item back,
// and each player record in use is brought up to date again.
#pragma once

#include <cstdint>

class SystemFlowController;

// Whether an owned item may stay in its slot (the slot tables list it for
// the slot). Tests install their own rule; null restores the default.
using RepairItemRule = bool (*)(int32_t slot, int32_t itemId);
void SetRepairItemRule(RepairItemRule rule);
// The repair of one player record in use (its item set, slots and derived
// data); the records' screens install it. Null until then.
using RepairPlayerRecordHook = void (*)(int32_t recordIndex);
void SetRepairPlayerRecordHook(RepairPlayerRecordHook hook);
RepairPlayerRecordHook GetRepairPlayerRecordHook();
// The pass: the controller's validate operation with 0, the owned items,
// then the player records in use.
void RepairLoadedData(SystemFlowController* controller);
// The player records against the storage check's statuses: a record in use
// whose good content (3) carries another content id, a record in use with no
// content (0), and any record whose content is unreadable (1) is cleared and
// its id forgotten by the remembered pair. 1 when it cleared any.
uint32_t DiscardStalePlayerRecords(SystemFlowController* controller);
