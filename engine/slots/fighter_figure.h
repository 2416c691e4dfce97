// The fighters' figure: the node data file (its bones and the body's
// meshes) that a fighter's model takes its skeleton from when its figure
// record holds no node data of its own; and the created fighters' parts: a
// 'PACH' pack of node data files keyed as a figure record's parts are (the
// body 1, the items from 10000), which a created fighter's record takes as
// its part entries. Each is read once at boot with the game data files,
// kept as read, and parsed by each model or record that takes it.
#pragma once

#include <cstdint>
#include <vector>

// Load callback of the data file: keeps a copy of the bytes (an empty file
// leaves none).
void LoadFighterFigure(const uint8_t* blob, uint32_t size);
// The bytes kept; empty before the load or after the release.
const std::vector<uint8_t>& FighterFigureData();
void ReleaseFighterFigure();

// The same for the created fighters' parts.
void LoadFighterParts(const uint8_t* blob, uint32_t size);
const std::vector<uint8_t>& FighterPartsData();
void ReleaseFighterParts();
