// The FourCC tags of the match's tasks, one constant per task kind, so that a
// builder and every task that looks its siblings up by tag name the same one.
#pragma once

#include <cstdint>

#include "base/blob.h"

inline constexpr uint32_t kTagCHAR = FourCC("CHAR");  // a character's task root
inline constexpr uint32_t kTagExLk = FourCC("ExLk");  // anchor of a character's extra task list
inline constexpr uint32_t kTagSYNC = FourCC("SYNC");
inline constexpr uint32_t kTagCHP = FourCC("CHP ");
inline constexpr uint32_t kTagCOPE = FourCC("COPE");
inline constexpr uint32_t kTaggPAD = FourCC("gPAD");
inline constexpr uint32_t kTagCPRO = FourCC("CPRO");
inline constexpr uint32_t kTagCMIF = FourCC("CMIF");
inline constexpr uint32_t kTagSARA = FourCC("SARA");
inline constexpr uint32_t kTaglMoG = FourCC("lMoG");
inline constexpr uint32_t kTagMCTL = FourCC("MCTL");
inline constexpr uint32_t kTagCMMD = FourCC("CMMD");
inline constexpr uint32_t kTagSATK = FourCC("SATK");
// Tasks of the game state's director build.
inline constexpr uint32_t kTagDRTR = FourCC("DRTR");
inline constexpr uint32_t kTagSUBM = FourCC("SUBM");
inline constexpr uint32_t kTagMoDt = FourCC("MoDt");
inline constexpr uint32_t kTagMoHo = FourCC("MoHo");
inline constexpr uint32_t kTagCMOP = FourCC("CMOP");
inline constexpr uint32_t kTag3MFA = FourCC("3MFA");
inline constexpr uint32_t kTagMoUp = FourCC("MoUp");
inline constexpr uint32_t kTagCYLN = FourCC("CYLN");
inline constexpr uint32_t kTagS4AT = FourCC("S4AT");
inline constexpr uint32_t kTagExAC = FourCC("ExAC");
inline constexpr uint32_t kTagKidB = FourCC("KidB");
