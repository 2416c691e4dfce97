// Least form of the game manager's most-derived root class: the base part
// with the derived class's hooks left empty (the secondary phase's polls
// answer ready at once).
#pragma once

#include <cstdint>

#include "flow/manager/hmcl_root.h"

class HmclRoot final : public HmclRootBase {
 public:
  // ConstructHmclRoot: the base constructor, then the derived tables.
  HmclRoot(int32_t mode, const HmclRootParams* params) : HmclRootBase(mode, params) {}
  ~HmclRoot() override = default;
};
