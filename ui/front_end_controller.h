// The front-end controller a category menu row opens beside itself, as its
// opener polls it: a state object with a done test and a result operation.
// A stand-in until the front-end controllers are written; its screens are
// the record screens' own.
#pragma once

#include <cstdint>

#include "ui/float_param.h"

class Object2D;

class FrontEndController : public StateObject {
 public:
  // FrontEndControllerInit.
  FrontEndController();
  ~FrontEndController() override;
  // The done test.
  virtual uint32_t Done();
  // Operation 13: its result (non-zero: accepted).
  virtual uint32_t Result();
  // The leave operation its opener calls to close it: it goes to state 4.
  virtual void Leave();

  uint32_t doneWord = 0;
  uint32_t resultWord = 0;

  // The statistics page: its 2D object (not owned), the fetch state, the
  // statistics source (0 local, 1 online), and the texts its elements point
  // at, which live as long as the page.
  Object2D* pageObject = nullptr;
  int32_t fetchState = 0;
  int32_t source = 0;
  char nameText[16] = {};
  char ratioText[8] = {};
  char numberText[32] = {};
};
