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
// The scene's first tasks and their contact neighbours.
inline constexpr uint32_t kTagJdgP = FourCC("JdgP");  // judges' scorecard
inline constexpr uint32_t kTagCYLN = FourCC("CYLN");  // bone-pair aiming
inline constexpr uint32_t kTagSUBM = FourCC("SUBM");  // sub-model set
inline constexpr uint32_t kTagDRTR = FourCC("DRTR");  // directing job
inline constexpr uint32_t kTagLIGX = FourCC("LIGX");  // light parameters
inline constexpr uint32_t kTagCATA = FourCC("CATA");  // shape set and contacts
inline constexpr uint32_t kTagCNSP = FourCC("CNSP");  // contact targets
inline constexpr uint32_t kTagCFLk = FourCC("CFLk");  // limb locks
inline constexpr uint32_t kTagCeFL = FourCC("CeFL");  // limb lock release
inline constexpr uint32_t kTagIKTE = FourCC("IKTE");
inline constexpr uint32_t kTagWPON = FourCC("WPON");  // a weapon's task
inline constexpr uint32_t kTagCHPA = FourCC("CHPA");
inline constexpr uint32_t kTagGLMS = FourCC("GLMS");
inline constexpr uint32_t kTagSFXE = FourCC("SFXE");
