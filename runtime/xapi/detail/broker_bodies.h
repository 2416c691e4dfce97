// The session broker client's bodies (runtime/xapi/xsession_broker.cpp):
// the broker's requests made from the platform's blocks, and its search
// answers made into the platform's results. Every block is read through
// its registered handle and checked against the bounds below.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xsession_search.h"

namespace zorn::xapi::broker_bodies {

// The most contexts and properties a filter search sends, and the largest
// value of one (the broker's own bounds).
inline constexpr uint32_t kMostFilters = 64;
inline constexpr uint32_t kMostValueBytes = 1024;
// The most views one statistics write carries.
inline constexpr uint32_t kMostStatsViews = 16;

// A property's value as the broker keeps it (4 or 8 big-endian bytes for
// the numbers, the data for text and blocks); false for a type without a
// form or data that cannot be read.
bool ExportedValue(const uint8_t* p, std::vector<uint8_t>* value);
// A property the broker answers as the platform's.
ScriptedProperty ImportedProperty(uint32_t id, std::vector<uint8_t> value);
// The broker's search entries as sessions; false when its answer does not
// parse.
bool DecodeSearchEntries(const std::vector<uint8_t>& reply, std::vector<ScriptedSession>* out);
// Writes a search's answer into the caller's buffer as the platform's
// results block, cut to the size it gave.
std::function<void(const std::vector<uint8_t>&)> SearchResultsWriter(uint32_t bufferSize,
                                                                     uint32_t bufferHandle);
// The filter search's block as the broker's request; false when a filter
// cannot be read.
bool FilterSearchBody(const uint8_t* block, std::vector<uint8_t>* body);
// The statistics write's views after the session's id and the user; false
// when one cannot be read.
bool StatsWriteBody(const uint8_t* block, DWORD size, std::vector<uint8_t>* body);

}  // namespace zorn::xapi::broker_bodies
