// TextVector: a growable array of OnlineString constructed in place (the
// library's vector head and growth rule: the last slot is never filled).
#pragma once

#include <cstdint>

#include "online/online_array.h"
#include "online/values/online_string.h"

using TextVector = OnlineArrayHead<OnlineString>;

// Destroys the texts; the storage stays.
void TextVectorClear(TextVector* vector);
// Grows by n texts (0: the growth step); 0 when no storage (unchanged).
// The texts move their buffers over, so growth never loses one.
uint32_t TextVectorGrow(TextVector* vector, uint32_t n);
// Appends a copy; 0 when no storage or the text could not be copied.
uint32_t TextVectorPushBack(TextVector* vector, const OnlineString* text);
// Room for n more texts.
uint32_t TextVectorReserve(TextVector* vector, uint32_t n);
// Becomes a copy of other (growth step 16 for a source's 0); a failure
// leaves it empty with the other's tag and step.
uint32_t TextVectorAssign(TextVector* vector, const TextVector* other);
// Destroys the texts and frees the storage.
void TextVectorFree(TextVector* vector);
inline OnlineString* Entry16Addr(TextVector* vector, uint32_t i) { return &vector->data[i]; }

// PayloadElementVector: the same growable array of payload elements (the
// element list of the type-11 payload).
class PayloadElement;
struct PayloadElementVector : OnlineArrayHead<PayloadElement> {};

// Destroys the elements; the storage stays.
void PayloadElementVectorClear(PayloadElementVector* vector);
// Grows by n elements (0: the growth step), copying each element into the
// new storage; 0 (the vector unchanged) when no storage could be had or an
// element could not be copied.
uint32_t PayloadElementVectorGrow(PayloadElementVector* vector, uint32_t n);
// Appends a copy; 0 when no storage or the element could not be copied.
uint32_t PayloadElementVectorPushBack(PayloadElementVector* vector, const PayloadElement* element);
// Destroys the elements and frees the storage.
void PayloadElementVectorFree(PayloadElementVector* vector);
