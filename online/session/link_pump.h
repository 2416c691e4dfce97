// The membership manager's receive pump: once per update every connected
// remote link is emptied; application messages wait on the link until their
// sender is confirmed, control messages go to the handler of their kind.
// Also the handlers of the kinds that only arrive on links (member
// presentation, replies, announcements, host blob request, member left,
// address announcement) and the member information list's add-if-absent.
//
// Link data is untrusted. A link that carries a member key takes a message
// only when its sender byte is that key. A link without a key takes only the
// kinds that give it one: the host's key assignment on the joiner's link to
// the host, a presentation from a member the host announced that no other
// link carries, and the address announcement. A body that is not well
// formed, or a kind the sender may not send, changes nothing and is logged
// (kind and sender only).
#pragma once

#include <cstdint>

#include "online/message_buffer.h"
#include "online/session/membership_manager.h"
#include "online/session/membership_receive.h"

inline constexpr uint8_t kControlAddressAnnounce = 13;

// controlOff non-zero: the exchange kinds are taken off the links and
// dropped (member left, host announcement and address announcement still
// count).
void ProcessLinks(MembershipManager* manager, uint32_t controlOff);
// The control message that link `slot` delivered: its checks, then its
// handler; 1 when it was applied.
uint32_t HandleLinkControl(MembershipManager* manager, int32_t slot, uint32_t controlOff,
                           const MembershipDescriptor* descriptor, const MessageBuffer* buffer);

uint32_t OnMemberInfo(MembershipManager* manager, uint32_t senderKey, const MembershipDescriptor* descriptor,
                      const MessageBuffer* buffer);
uint32_t OnMemberAnnounce(MembershipManager* manager, uint32_t senderKey,
                          const MembershipDescriptor* descriptor, const MessageBuffer* buffer);
// A member named as gone by a notice that may be applied: the listeners hear
// it (when confirmed), its key joins the departed keys, its record and links
// go. Nothing for a key without a record.
void ApplyMemberLeftNotice(MembershipManager* manager, uint32_t key);
// Keeps a notice or announcement that its sender may not give yet (once per
// kind, sender and key; the oldest goes when the list is full).
void HoldControl(MembershipManager* manager, uint8_t kind, uint32_t sender, uint32_t key);
// Applies the held controls that may now be applied; drops those older than
// the exchange limit.
void ApplyHeldControls(MembershipManager* manager);
// A copy of the information joins the list unless its key is there.
void MemberInfoListAddIfAbsent(MembershipManager* manager, const MemberInfo* info);
