// Entry codes: signed 32-bit decimal codes read as digit groups (family =
// code / 1,000,000; ten-thousands pair = (code / 10,000) mod 100; hundreds
// pair = (code / 100) mod 100; units pair = code mod 100; the code group is
// code / 10,000), with truncating division. The state module orders and
// groups its entries by them. Also the two category tables of the game data
// (state_data.h): per-category limits and codes, and material categories.
#pragma once

#include <cstdint>

int32_t MakeEntryCode(int32_t low, int32_t a, int32_t b, int32_t c);
// The sum of the groups whose drop argument is 0.
int32_t MaskCodeGroups(int32_t code, int32_t dropFamily, int32_t dropTenThousands, int32_t dropHundreds,
                       int32_t dropUnits);
// (source / 10,000) x 10,000 + code mod 10,000.
int32_t ReplaceCodeGroup(int32_t code, int32_t source);
int32_t SameCodeGroup(int32_t a, int32_t b);
int32_t SameCodeFamily(int32_t a, int32_t b);
int32_t IsBelowCodeLimit(int32_t code);
int32_t NoEntryCode();
// The category's limit / code for the selector. Saved records carry these
// bytes: a category above 10 or a selector above 1 names no row, which
// answers limit 0 and the no-entry code.
int32_t GetIdTableWordA(int32_t category, int32_t selector);
int32_t GetIdTableWordB(int32_t category, int32_t selector);
// 1 when value is the category of the material (0..51); 0 for other ids.
int32_t IsIdTableMatch(int32_t value, int32_t materialId);
