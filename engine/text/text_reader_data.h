// Limits of the markup text reader and the keywords of the resource package
// text form, chosen once here with the reason for each.
#pragma once

#include <cstdint>

namespace text_reader_data {

// Longest tag name, attribute text, attribute value and text held in the
// fixed text buffer; each buffer has one byte more for its terminator.
// Names and attribute lists of the game's documents are short.
inline constexpr uint32_t kMaxTokenBytes = 1024;
inline constexpr uint32_t kBufferBytes = kMaxTokenBytes + 1;

// Resource package text form. The first start tag carries the item count
// and the names' total length as attributes.
inline constexpr const char* kPackageHeaderWord = "package";
inline constexpr const char* kPackageCountKeyword = "count";
inline constexpr const char* kPackageNamesLengthKeyword = "length";
// The end tag of this element moves to the next entry.
inline constexpr const char* kPackageEntryKeyword = "entry";
// One element per field of an entry, its text the field's value; the
// names the package writer and the existing packages use.
inline constexpr const char* kPackageItemNumberKeyword = "number";
// The two 16-bit values kept for the package's users keep the keywords
// "field1" and "field2" of the text form.
inline constexpr const char* kPackageUserValueAKeyword = "field1";
inline constexpr const char* kPackageUserValueBKeyword = "field2";
inline constexpr const char* kPackageLengthKeyword = "length";
inline constexpr const char* kPackageNameKeyword = "name";

}  // namespace text_reader_data
