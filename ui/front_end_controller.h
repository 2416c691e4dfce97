// Least form of the front-end controller a category menu row opens beside
// itself: a state object whose done test and result operation its opener
// polls. Its screens are the record screens' own.
#pragma once

#include <cstdint>

#include "ui/float_param.h"

class FrontEndController : public StateObject {
 public:
  // FrontEndControllerInit.
  FrontEndController();
  ~FrontEndController() override;
  // The done test.
  virtual uint32_t Done();
  // Operation 13: its result.
  virtual uint32_t Result();

  uint32_t doneWord = 0;
  uint32_t resultWord = 0;
};
