// The request record that screens and flows hand to the request hub: a
// message kind, its text, the user whose input drives the panel, argument
// texts and options. Issuers build one on their stack, reset it with
// InitServiceRequest and fill the fields they need.
#pragma once

#include <cstdint>

inline constexpr int32_t kServiceNoText = 99999;
inline constexpr int32_t kServiceAnyUser = -1;
inline constexpr int32_t kServiceDefaultDisplayTime = 180;
// Options a request of kind 4 or 5 may carry; the hub leaves out the options
// of a request with more.
inline constexpr int32_t kServiceMaxOptions = 6;

// Request kinds.
inline constexpr int32_t kServiceMessage = 0;
inline constexpr int32_t kServiceTimedMessage = 1;
inline constexpr int32_t kServiceQuestion = 2;
inline constexpr int32_t kServiceTimedQuestion = 3;
inline constexpr int32_t kServiceChoice = 4;
inline constexpr int32_t kServiceChoiceB = 5;
inline constexpr int32_t kServiceNotice = 6;
inline constexpr int32_t kServiceTimedNotice = 7;
inline constexpr int32_t kServiceSpecialPanel = 8;

struct ServiceRequest {
  int32_t kind;          // message kind 0..8
  int32_t textId;        // kServiceNoText: no text
  int32_t reservedWord;  // not used by the hub
  int32_t waitMode;      // 1: waits for the issuer's answer code
  int32_t choice;        // argument of the hub's option set-up
  int32_t userIndex;     // kServiceAnyUser: any user
  // Texts the message's argument references select; the list ends at its
  // first null entry (a reference past it shows nothing).
  const char* const* argTexts;
  int32_t optionCount;             // kinds 4 and 5, at most 6
  const char* const* optionTexts;  // optionCount option texts
  int32_t displayTime;             // hub ticks for the timed kinds
  const int32_t* optionValues;     // optionCount enable flags; null keeps the defaults
};

// Kind 0, no text, any user, the default display time, everything else 0.
void InitServiceRequest(ServiceRequest* request);
