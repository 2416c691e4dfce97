/*
 * Fills some request fields with other values, then checks that InitServiceRequest puts the
 * defaults back.
 */
#include "screens/service_request.h"

#include <gtest/gtest.h>

TEST(ServiceRequest, InitFillsTheDefaults) {
  ServiceRequest r;
  // Without these values, a field the call skipped might pass by already holding its default.
  r.kind = 8;
  r.waitMode = 1;
  r.choice = 4;
  r.optionCount = 3;
  static const char* const kTexts[] = {"a"};
  r.argTexts = kTexts;
  InitServiceRequest(&r);
  EXPECT_EQ(r.kind, 0);
  EXPECT_EQ(r.textId, kServiceNoText);
  EXPECT_EQ(r.reservedWord, 0);
  EXPECT_EQ(r.waitMode, 0);
  EXPECT_EQ(r.choice, 0);
  EXPECT_EQ(r.userIndex, kServiceAnyUser);
  EXPECT_EQ(r.argTexts, nullptr);
  EXPECT_EQ(r.optionCount, 0);
  EXPECT_EQ(r.optionTexts, nullptr);
  EXPECT_EQ(r.displayTime, kServiceDefaultDisplayTime);
  EXPECT_EQ(r.optionValues, nullptr);
}
