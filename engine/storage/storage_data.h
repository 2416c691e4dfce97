// Game data of the storage manager: the 735-byte StorageConfig block and the
// texts and formats the requests use, chosen here with the reason for each.
#pragma once

#include <array>
#include <cstdint>

namespace storage_data {

// Content root the saves are mounted on ("save:\...").
inline constexpr const char* kRootName = "save";
// File name of the main save content.
inline constexpr const char* kMainSaveFileName = "gorvane.sav";
// Slot contents: the slot number first as two digits, then a group extension.
inline constexpr const char* kGroupFileFormats[4] = {"%02d.sva", "%02d.svb", "%02d.svc", "%02d.svd"};
// Display names: slot number + 1, prefix, '.', description; the prefix puts
// '(' or '[' at the third byte when the slot is to be flagged.
inline constexpr const char* kGroupDisplayFormats[4] = {"%02d%s.%s", "%02d%s.%s", "%02d%s.%s", "%02d%s.%s"};
inline constexpr const char* kPrefixFormatPlain = "-";
inline constexpr const char* kPrefixFormatParenthesised = "(%s)";
inline constexpr const char* kPrefixFormatBracketed = "[%s]";
// Group A description: slot name, then day/month (or month/day) and year - 2000.
inline constexpr const char* kDateFormat = "%s %02d/%02d/%02d";
inline constexpr const char* kGroupBDescriptionFormat = "%s %s";
// Path of the single data file inside a content.
inline constexpr const char* kDataFilePathFormat = "%s:\\data";
// A data file written whole is written to this file beside it and flushed;
// then the data file is renamed to the backup and this file renamed over
// it, so a kill at any moment leaves the old save or the new one. A
// leftover beside the data file is never read and the next write starts it
// again; one beside the backup with no data file (a kill between the two
// renames) is renamed into place by the next load.
inline constexpr const char* kNewDataFilePathFormat = "%s:\\data.new";
// The data file a write replaces is renamed here and kept until the next
// write replaces it in turn: the player keeps the save before the last one.
// A load reads it in place of a data file that was refused, cannot be read
// or is missing.
inline constexpr const char* kBackupDataFilePathFormat = "%s:\\data.bak";
// Buffer of a content's package path when it is opened as a package file:
// the console's longest path with its terminator.
inline constexpr uint32_t kPackagePathSize = 260;

// Text ids of the main save's display name and of the slot prefix text,
// and what stands in for them when no text source is installed.
inline constexpr uint32_t kMainSaveTextId = 24998;
inline constexpr uint32_t kSlotPrefixTextId = 24999;
inline constexpr const char* kMainSaveTextFallback = "Gorvane Save Data";
inline constexpr const char* kSlotPrefixTextFallback = "Auto";

// The selector's answer and the system screen's closing are waited for at
// most this long on the console's tick count (polling every millisecond).
inline constexpr uint32_t kSelectorTimeoutMs = 30000;
// The selector call is repeated at most this many times until accepted.
inline constexpr uint32_t kSelectorCallAttempts = 100;

// Enumeration buffer: 70 records.
inline constexpr uint32_t kEnumRecords = 70;
// Storage devices counted by the automatic choice: ids 1 to 49.
inline constexpr uint32_t kMaxDeviceId = 49;
// Slot table entries and the checked group D slots.
inline constexpr uint32_t kSlotTableEntries = 230;
inline constexpr uint32_t kCheckedSlots = 7;

inline constexpr uint32_t kConfigSize = 735;

// The storage thread's record when the boot hands none (its table's entry 9).
inline constexpr uint32_t kThreadStackSize = 0x10000;
inline constexpr uint32_t kThreadProcessor = 5;
inline constexpr int32_t kThreadPriority = 0;
inline constexpr const char* kThreadName = "StorageManager";

// Builds the 735-byte block: root name (13), main-save name (42), then per
// group a file-name format (42) and a display-name format (128).
std::array<uint8_t, kConfigSize> MakeDefaultStorageConfig();

}  // namespace storage_data
