// Texts and numbers of the game data that the text table and the text
// formatters use. Each is chosen once here; tests read them from here.
#pragma once

#include <cstdint>

// Fallback of GetText for an id that no bank holds: an empty text, as the
// 16-bit fallback " " reads when taken as UTF-8 (it fits the 17-byte buffer).
inline constexpr char kTextFallbackText[] = "";
// Heap, name and kept number handed to the text table's base at creation.
inline constexpr uint32_t kTextTableHeapIndex = 41;
// The set name is the directory of the record sets' packs in the disc index.
inline constexpr char kTextTableName[] = "TEXT";
inline constexpr uint32_t kTextTableBankKeyCount = 6;
inline constexpr uint32_t kTextTableKeptNumber = 57;
// File name of a record set's pack: set name, set index, variant index
// ("TEXT/T50_0"). The disc index finds a file only by directory and file
// name (at most eight characters each), so the set name is the directory.
inline constexpr char kRecordPackNameFormat[] = "%s/T%d_%u";

// Text whose first character FormatInteger puts in front of a number.
inline constexpr uint32_t kIntegerSymbolTextId = 25033;

// Measure text: a float kept in metres shown as feet, inches and quarter
// inches ("6' 2 1/2\"").
inline constexpr float kLargeUnitScale = 3.2808399f;  // feet per metre
inline constexpr float kSmallUnitScale = 12.0f;       // inches per foot
inline constexpr float kQuarterScale = 4.0f;          // quarters per inch
inline constexpr char kMeasureWithFraction[] = "%d' %d %d/%d\"";
inline constexpr char kMeasureWithoutFraction[] = "%d' %d\"";
