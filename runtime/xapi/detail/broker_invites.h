// The invites the session broker carries to this console's player
// (runtime/xapi/xsession_broker_invites.cpp).
#pragma once

namespace zorn::xapi {

// No invite waiting, none asked for (tests).
void ResetBrokerInvites();

}  // namespace zorn::xapi
