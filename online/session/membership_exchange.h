// The membership manager's join exchange on its links: the start of a
// session as its host or as a console that joins, the host's handing out of
// a member key, the joining console's link upkeep, the links to every other
// member once the member list is known, the steps that wait for the members
// (connected links, acknowledgements, member information), the end of an
// exchange and the start of leaving; also the link parameters every link is
// opened with.
#pragma once

#include <cstdint>

#include "online/session/membership_manager.h"
#include "online/session_params.h"
#include "online/transport/peer_link.h"

// Every link of a session: the parameter word and the datagram size.
inline constexpr uint32_t kSessionLinkParameter = 3;
inline constexpr uint32_t kSessionLinkDatagramBytes = 4096;
// The joining console's link to the host gives up after this silence.
inline constexpr uint32_t kJoinLinkTimeoutMs = 15000;

// Exchange states entered here.
inline constexpr uint32_t kExchangeHostStarted = 2;
inline constexpr uint32_t kExchangeKeyAssigned = 3;
inline constexpr uint32_t kExchangeJoinStarted = 4;
inline constexpr uint32_t kExchangeAcksComplete = 8;
inline constexpr uint32_t kExchangeLinksOpening = 10;
inline constexpr uint32_t kExchangeAddressAnnounced = 11;
inline constexpr uint32_t kExchangeMemberInfoRequested = 13;
inline constexpr uint32_t kExchangeMemberInfoComplete = 14;
inline constexpr uint32_t kExchangeHostBlobFilled = 15;
inline constexpr uint32_t kExchangeLeaving = 18;
inline constexpr uint32_t kExchangeLeft = 19;

// Reset parameters with the session's local address, id and key, the
// loop-back mark and the listen word.
void FillLinkParams(MembershipManager* manager, PeerDescription* params, uint32_t isLocal,
                    uint32_t listenWord);
// Rows and columns 0, the network core's reference gone, no link in it.
void ResetAddressTable(MembershipManager* manager);

// 1 when the session started; 0 for no slots (only the copy happened).
uint32_t NetSessionPhaseA(MembershipManager* manager, const SessionParams* params);
void AssignPendingSlot(MembershipManager* manager);
void MaintainLinks(MembershipManager* manager);
void ConnectAllSlots(MembershipManager* manager);
void StepShareMemberInfo(MembershipManager* manager);

void ReconcileMembers(MembershipManager* manager);
void StepAllLinksConnected(MembershipManager* manager);
void StepAwaitAcks(MembershipManager* manager);
void StepAwaitMemberInfos(MembershipManager* manager);
void FinishJoinExchange(MembershipManager* manager);
uint32_t BeginLeave(MembershipManager* manager);

// The exchange timer cleared and started again.
void RestartExchangeTimer(MembershipManager* manager);
