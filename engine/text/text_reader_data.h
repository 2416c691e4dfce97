// Limits of the text reader and the keywords of the resource package text
// form, chosen once here with the reason for each.
#pragma once

#include <cstdint>

namespace text_reader_data {

// Longest line accepted, its end not counted: item names and header lines
// are short, so a longer line is damaged data.
inline constexpr uint32_t kMaxLineBytes = 4096;
// Longest key, word or attribute name: keywords are single short words.
inline constexpr uint32_t kMaxKeyBytes = 63;

// Resource package text form. Header line: the header word with the item
// count and the names' total length as attributes.
inline constexpr const char* kPackageHeaderWord = "package";
inline constexpr const char* kPackageCountKeyword = "count";
inline constexpr const char* kPackageNamesLengthKeyword = "length";
// The line that starts each entry.
inline constexpr const char* kPackageEntryKeyword = "entry";
// One key-value line per field of an entry; the names the package writer
// and the existing packages use.
inline constexpr const char* kPackageItemNumberKeyword = "number";
// The two 16-bit values kept for the package's users keep the keywords
// "field1" and "field2" of the text form.
inline constexpr const char* kPackageUserValueAKeyword = "field1";
inline constexpr const char* kPackageUserValueBKeyword = "field2";
inline constexpr const char* kPackageLengthKeyword = "length";
inline constexpr const char* kPackageNameKeyword = "name";

}  // namespace text_reader_data
