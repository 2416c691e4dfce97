// OnlineValue: the interface of the library's value classes. Virtual
// operations in slot order: destroy (the destructor; OnlineDelete with bit 0
// of flags also frees the object), clear (back to the default value), write
// to a TaggedBuffer and read from one (1, or 0 at the first value that fails;
// what was read before stays).
#pragma once

#include <cstdint>

class TaggedBuffer;

class OnlineValue {
 public:
  virtual ~OnlineValue() = default;
  virtual void Clear() = 0;
  virtual uint32_t Write(TaggedBuffer* buffer) const = 0;
  virtual uint32_t Read(TaggedBuffer* buffer) = 0;
};

// Destroy through the first slot: bit 0 of flags frees the storage.
void OnlineValueDestroy(OnlineValue* value, uint32_t flags);
