// Linked into the tests and benchmarks that present frames: Present paces
// on a virtual vertical-blank clock, so they run as fast as the host can
// while every blank waited for is still counted. A test that checks the
// pacing installs its own clock.
#include <memory>

#include "sdk/d3d/vertical_blank.h"

namespace {

const bool kUnpacedPresents = [] {
  d3d::SetVerticalBlankClock(std::make_shared<d3d::VirtualVerticalBlankClock>());
  return true;
}();

}  // namespace
