/*
 * Reads none of its arguments, so null pointers are accepted.
 */
#include "engine/slots/category_item_ids.h"

int32_t FillCategoryItemIds(const void*, int32_t*, int32_t) { return 0; }
