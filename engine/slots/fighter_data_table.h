// The fighter-data table of the game image: the data path of each fighter
// category (the fighters are the categories from 100 on; the automatic
// match cycles through 100..105). Chosen here once; tests read it from
// this header.
#pragma once

#include <cstdint>

#include "engine/slots/category_ids.h"

namespace fighter_data {

inline constexpr int32_t kFirstFighterCategory = 100;
inline constexpr uint32_t kFighterCategories = 6;
// A fighter's data file: one disc directory for all fighters, the file
// named after the category, so that a path fits the disc index's names (a
// four-character directory and an eight-character file).
inline constexpr const char* kFighterDataDirectory = "FGTR";
inline constexpr FighterDataEntry kFighterDataRows[kFighterCategories] = {
    {100, "FGTR/F100"}, {101, "FGTR/F101"}, {102, "FGTR/F102"},
    {103, "FGTR/F103"}, {104, "FGTR/F104"}, {105, "FGTR/F105"},
};

}  // namespace fighter_data

// The boot's install of the table above into FighterDataTable; the
// uninstall empties the view again.
void InstallFighterDataTable();
void UninstallFighterDataTable();
