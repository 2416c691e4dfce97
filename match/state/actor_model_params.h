// Material parameters of an actor's models, through its 'SUBM' root: the
// model of each entry of the root's entry vector (entry 0 first), then the
// actor's own model. A parameter matches when its material record's id is
// the material id and its name equals the name. The model data is read
// through checked views (render/models/model_params.h): a value shorter
// than asked for is copied as far as it goes, and a parameter larger than
// the caller's buffer is not bound.
#pragma once

#include <cstdint>

class Actor;

// A caller's override buffer: its bytes and their number.
struct ParamBuffer {
  uint8_t* data = nullptr;
  uint32_t size = 0;
};

// Copies up to size bytes of the first matching parameter's value into
// dest; 1 when one was found, 0 otherwise (also without a root, for a null
// actor or a null name).
uint32_t GetActorModelParam(void* dest, uint32_t size, Actor* actor, uint32_t materialId, const char* name);
// Every matching parameter of every model reads from the holder's buffer
// (the whole parameter copied into it) or, with a null holder, from its own
// data again. Always 0.
uint32_t BindActorModelParam(Actor* actor, uint32_t materialId, const char* name, const ParamBuffer* holder);
// The material id of the first MaterialKeyTable entry with both keys, or
// DefaultMaterialId (52: no material).
uint32_t LookupMaterialId(uint32_t keyA, uint32_t keyB);
