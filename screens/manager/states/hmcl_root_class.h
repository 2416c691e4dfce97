// The game manager's most-derived root class: the base part with the
// derived class's hooks left empty (the secondary phase's polls answer
// ready at once). It adds no field; deleting it through either of its
// handler parts frees the whole object.
#pragma once

#include <cstdint>

#include "screens/manager/hmcl_root.h"

class HmclRoot final : public HmclRootBase {
 public:
  // ConstructHmclRoot: the base constructor, then the derived tables.
  HmclRoot(int32_t mode, const HmclRootParams* params);
  ~HmclRoot() override;
};

// ConstructHmclRoot (this, mode, params) in the memory given (null: null).
HmclRoot* ConstructHmclRoot(void* memory, int32_t mode, const HmclRootParams* params);
// DestroyHmclRoot (this, flags): the whole destructor; bit 0 of flags frees
// the memory.
HmclRoot* DestroyHmclRoot(HmclRoot* root, uint32_t flags);
