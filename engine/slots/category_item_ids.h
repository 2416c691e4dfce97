// The item ids of one category's slot-item record in the record host: for
// each listed item whose category byte c is at most 10, its 16-bit id goes
// to table[c]. The record host's slot-item records belong to the front
// end's record host, which does not keep them yet: no category has one, so
// the answer is 0 and the table is left as it is.
#pragma once

#include <cstdint>

int32_t FillCategoryItemIds(const void* recordHost, int32_t table[11], int32_t category);
