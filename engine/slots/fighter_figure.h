// The fighters' figure: the node data file (bones, no batches) that a
// fighter's model takes its skeleton from when its figure record holds no
// node data of its own. Read once at boot with the game data files; kept
// as read, and parsed by each model that takes it.
#pragma once

#include <cstdint>
#include <vector>

// Load callback of the data file: keeps a copy of the bytes (an empty file
// leaves none).
void LoadFighterFigure(const uint8_t* blob, uint32_t size);
// The bytes kept; empty before the load or after the release.
const std::vector<uint8_t>& FighterFigureData();
void ReleaseFighterFigure();
