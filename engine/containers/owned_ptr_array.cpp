/*
 * Nulls a header's three pointers; storage it still owns must be freed beforehand.
 */
#include "engine/containers/owned_ptr_array.h"

void ClearThreeWords(WordVector* vector) { *vector = WordVector{}; }
