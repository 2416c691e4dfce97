/*
 * Checks the end test of a float parameter around its threshold, and the element count of a screen
 * parameter array built in caller-owned storage.
 */
#include "screens/frontend/frontend_accessors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "screens/frontend/frontend_data.h"

namespace fd = frontend_data;

namespace {

TEST(FrontEndAccessorsTest, ParamAtEndFromTheEndValueAndForNaN) {
  FloatParam param(0, 0);
  struct Case {
    float value;
    int32_t atEnd;
  };
  // nextafter gives the largest float below the end value, so the limit itself is inclusive. NaN
  // counts as at end, which a plain current >= end would not give.
  for (const Case& c : {Case{fd::kParamEndValue, 1}, Case{fd::kParamEndValue + 0.5f, 1},
                        Case{std::nextafter(fd::kParamEndValue, 0.0f), 0}, Case{0.0f, 0},
                        Case{std::numeric_limits<float>::quiet_NaN(), 1}}) {
    SCOPED_TRACE(c.value);
    param.current = c.value;
    EXPECT_EQ(IsParamAtEnd(&param), c.atEnd);
  }
}

TEST(FrontEndAccessorsTest, ScreenParamArrayRunsTwoElements) {
  alignas(FloatParamArray) unsigned char storage[sizeof(FloatParamArray)];
  FloatParamArray* array = InitScreenParamArray(storage, 0);
  EXPECT_EQ(array->count, fd::kScreenParamCount);
  DestroyScreenParamArray(array);
}

}  // namespace
