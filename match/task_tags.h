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
inline constexpr uint32_t kTagMoHo = FourCC("MoHo");
inline constexpr uint32_t kTagMoDt = FourCC("MoDt");
inline constexpr uint32_t kTagS4AT = FourCC("S4AT");
inline constexpr uint32_t kTagS3MW = FourCC("S3MW");
inline constexpr uint32_t kTagACTL = FourCC("ACTL");
inline constexpr uint32_t kTagCATA = FourCC("CATA");
inline constexpr uint32_t kTagCKyo = FourCC("CKyo");
inline constexpr uint32_t kTagLkCl = FourCC("LkCl");
inline constexpr uint32_t kTagCMAD = FourCC("CMAD");
inline constexpr uint32_t kTagMYRT = FourCC("MYRT");
