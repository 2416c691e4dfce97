#include "runtime/xapi/xnet.h"

#include <gtest/gtest.h>

TEST(XNetTest, LinkIsUpUntilScriptedDown) {
  zorn::xapi::ResetNetForTests();
  const DWORD up = XNetGetEthernetLinkStatus();
  EXPECT_NE(up & XNET_ETHERNET_LINK_ACTIVE, 0u);
  zorn::xapi::SetEthernetLinkUp(false);
  EXPECT_EQ(XNetGetEthernetLinkStatus(), 0u);
  zorn::xapi::SetEthernetLinkUp(true);
  EXPECT_EQ(XNetGetEthernetLinkStatus(), up);
  EXPECT_EQ(zorn::xapi::EthernetLinkQueries(), 3);
  zorn::xapi::ResetNetForTests();
  EXPECT_EQ(zorn::xapi::EthernetLinkQueries(), 0);
}
