// One field descriptor of a property record's schema: the value type of the
// field (the typed-value numbering) and its 32-bit field id. A schema is a
// run of descriptors ended by one whose type is 0.
#pragma once

#include <cstdint>

struct PropertyFieldDescriptor {
  uint8_t type;
  uint32_t id;
};
