// Element classes of the online managers that carry lists in request
// payloads: a list of 16-byte elements with a word and two texts, a small
// holder of one value, and the payload element (a named property record).
// They hold and copy their contents; the managers that fill them add their
// own operations.
#pragma once

#include <cstdint>

#include "online/online_array.h"
#include "online/values/named_property_record.h"
#include "online/values/online_string.h"

class ElementListTexts {
 public:
  ElementListTexts() { elements.allocationTag = 1; }  // ElementListTextsCtor: empty
  ElementListTexts(const ElementListTexts&) = delete;
  ElementListTexts& operator=(const ElementListTexts&) = delete;
  virtual ~ElementListTexts() { RefVectorRelease(&elements); }  // ElementListTextsDtor
  // Second virtual operation: every element and the storage freed, the
  // word 0, both texts cleared; the record stays usable.
  virtual void Reset() {
    RefVectorRelease(&elements);
    word = 0;
    textA.Clear();
    textB.Clear();
  }

  Id64Array elements;
  uint32_t word = 0;
  OnlineString textA{1};
  OnlineString textB{1};
};

class SmallHolder {
 public:
  explicit SmallHolder(uint32_t v) : value(v) {}  // SmallHolderCtor
  SmallHolder(const SmallHolder&) = delete;
  SmallHolder& operator=(const SmallHolder&) = delete;
  virtual ~SmallHolder() = default;  // SmallHolderDtor
  // Second virtual operation: cleared.
  virtual void Clear() {
    word = 0;
    value = 0;
  }

  uint32_t word = 0;
  uint32_t value;
};

class PayloadElement : public NamedPropertyRecord {
 public:
  PayloadElement() = default;  // PayloadElementBlankCtor
};

inline void PayloadElementBlankCtor(PayloadElement* element) { new (element) PayloadElement(); }
// 0 when a value or the name could not be copied.
inline void PayloadElementDtor(PayloadElement* element) { element->~PayloadElement(); }
