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
// The tasks of an actor's task set that the builders construct.
inline constexpr uint32_t kTagLIGX = FourCC("LIGX");
inline constexpr uint32_t kTagDRTR = FourCC("DRTR");
inline constexpr uint32_t kTagCATA = FourCC("CATA");
inline constexpr uint32_t kTagREFL = FourCC("REFL");
inline constexpr uint32_t kTagTRIP = FourCC("TRIP");
inline constexpr uint32_t kTagCYLN = FourCC("CYLN");
inline constexpr uint32_t kTagJdgP = FourCC("JdgP");
inline constexpr uint32_t kTagCDmR = FourCC("CDmR");
inline constexpr uint32_t kTagCCBO = FourCC("CCBO");
inline constexpr uint32_t kTagExAC = FourCC("ExAC");
inline constexpr uint32_t kTagKidB = FourCC("KidB");
inline constexpr uint32_t kTagESub = FourCC("ESub");
inline constexpr uint32_t kTagRopA = FourCC("RopA");
inline constexpr uint32_t kTagCMOP = FourCC("CMOP");
inline constexpr uint32_t kTag3MFA = FourCC("3MFA");
inline constexpr uint32_t kTagMotS = FourCC("MotS");
inline constexpr uint32_t kTagATTS = FourCC("ATTS");
inline constexpr uint32_t kTagMoHo = FourCC("MoHo");
inline constexpr uint32_t kTagMoUp = FourCC("MoUp");
inline constexpr uint32_t kTagS4AT = FourCC("S4AT");
inline constexpr uint32_t kTagLOOK = FourCC("LOOK");
inline constexpr uint32_t kTagIKTE = FourCC("IKTE");
inline constexpr uint32_t kTagCNSP = FourCC("CNSP");
inline constexpr uint32_t kTagCFLk = FourCC("CFLk");
inline constexpr uint32_t kTagCeFL = FourCC("CeFL");
inline constexpr uint32_t kTagPDST = FourCC("PDST");
inline constexpr uint32_t kTagCCAL = FourCC("CCAL");
inline constexpr uint32_t kTagSUBM = FourCC("SUBM");
inline constexpr uint32_t kTagGLMS = FourCC("GLMS");
inline constexpr uint32_t kTagCHPA = FourCC("CHPA");
inline constexpr uint32_t kTagRopeNodes = FourCC("BRC0");
inline constexpr uint32_t kTagROPE = FourCC("ROPE");
inline constexpr uint32_t kTagRING = FourCC("RING");
inline constexpr uint32_t kTagWPON = FourCC("WPON");  // a weapon's task
inline constexpr uint32_t kTagSFXE = FourCC("SFXE");
// The scene's fade and vibration gate, the event receiver and the tasks its
// event operations reach.
inline constexpr uint32_t kTagFADE = FourCC("FADE");
inline constexpr uint32_t kTagCVIB = FourCC("CVIB");
inline constexpr uint32_t kTagLFAC = FourCC("LFAC");
inline constexpr uint32_t kTaggRAT = FourCC("gRAT");
inline constexpr uint32_t kTagCOBL = FourCC("COBL");
// The motion tasks, the attack test and the stage figures.
inline constexpr uint32_t kTagMoDt = FourCC("MoDt");
inline constexpr uint32_t kTagS3MW = FourCC("S3MW");
inline constexpr uint32_t kTagACTL = FourCC("ACTL");
inline constexpr uint32_t kTagCKyo = FourCC("CKyo");
inline constexpr uint32_t kTagLkCl = FourCC("LkCl");
inline constexpr uint32_t kTagCMAD = FourCC("CMAD");
inline constexpr uint32_t kTagMYRT = FourCC("MYRT");
// The computer control's scene task.
inline constexpr uint32_t kTagCMWO = FourCC("CMWO");
// The arena's tasks.
inline constexpr uint32_t kTaggSTG = FourCC("gSTG");  // the stage root
inline constexpr uint32_t kTagMspt = FourCC("Mspt");
inline constexpr uint32_t kTagSTFL = FourCC("STFL");
inline constexpr uint32_t kTagHIDC = FourCC("HIDC");
inline constexpr uint32_t kTagCMVB = FourCC("CMVB");
inline constexpr uint32_t kTagYNav = FourCC("YNav");
inline constexpr uint32_t kTagDmyP = FourCC("DmyP");
inline constexpr uint32_t kTaggGsf = FourCC("gGsf");
inline constexpr uint32_t kTagCMSL = FourCC("CMSL");
inline constexpr uint32_t kTagAUEM = FourCC("AUEM");
inline constexpr uint32_t kTagRCTL = FourCC("RCTL");
inline constexpr uint32_t kTagC3DD = FourCC("C3DD");
inline constexpr uint32_t kTagDWMG = FourCC("DWMG");
