// Values of the region settings that live in the game's data image.
#pragma once

// Text B of the game's region settings: the image the relaunch starts.
inline constexpr char kRegionImagePath[] = "game:\\default.xex";
// What the derived class's value query answers: inside the range 2-6, so
// the game's own region settings count as in range.
inline constexpr int kRegionQueryValue = 2;
