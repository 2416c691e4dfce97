// The request operations of the system dialog flows: each starts one flow
// of the system flow controller under its code, resets the flow's step and
// hands the flow its arguments in the controller's words. A request is
// refused (answer 0, logged; the running flow goes on untouched) while
// another flow runs, like every start operation of the controller; it
// answers 1 when it started its flow.
//
// The word async is the caller's first argument after the controller: 1
// sends the flow's messages and waits through the request hub.
#pragma once

#include <cstdint>

#include "screens/manager/system_flow_controller.h"

// Flow 1, the save flow with its question: via the hub, the device need not
// match; variant A with the normal texts, B with the second set.
uint32_t RequestAskedSave(SystemFlowController* controller);
uint32_t RequestAskedSaveSecondTexts(SystemFlowController* controller);
// Flow 2, the save flow without the question, in the two text variants.
uint32_t RequestQuietSave(SystemFlowController* controller);
uint32_t RequestQuietSaveSecondTexts(SystemFlowController* controller);
// Flows 3, 4 and 5, the load flows, via the hub.
uint32_t RequestAskedLoad(SystemFlowController* controller);
uint32_t RequestPlainLoad(SystemFlowController* controller);
uint32_t RequestSigninLoad(SystemFlowController* controller);

// The content store (choice non-zero: flow 9, or 22) and remove (choice 0:
// flow 10, or 23) of the item in slot: text names the item
// (null: the operation's own default name; a text that does not fit leaves
// the name empty, logged), byteCount is its size in bytes, storageParamA..storageParamC go to
// the storage manager unchanged.
uint32_t RequestFirstContentStoreOrRemove(SystemFlowController* controller, uint32_t async, int32_t slot,
                                          int32_t choice, const char* text, uint32_t byteCount,
                                          uint32_t storageParamA, uint32_t storageParamB,
                                          uint32_t storageParamC);
uint32_t RequestThirdContentStoreOrRemove(SystemFlowController* controller, uint32_t async, int32_t slot,
                                          int32_t choice, const char* text, uint32_t byteCount,
                                          uint32_t storageParamA, uint32_t storageParamB,
                                          uint32_t storageParamC);

// The content requests of the four content kinds (flows 11, 17, 24, 30).
uint32_t RequestFirstContentRequest(SystemFlowController* controller, uint32_t async);
uint32_t RequestSecondContentRequest(SystemFlowController* controller, uint32_t async);
uint32_t RequestThirdContentRequest(SystemFlowController* controller, uint32_t async);
uint32_t RequestFourthContentRequest(SystemFlowController* controller, uint32_t async);

// The content writes (12, 25, 31) and reads (13, 26, 32): buffer is the
// owner's buffer, length its length in bytes.
uint32_t RequestFirstContentWrite(SystemFlowController* controller, uint32_t async, uint8_t* buffer,
                                  uint32_t length);
uint32_t RequestFirstContentRead(SystemFlowController* controller, uint32_t async, uint8_t* buffer,
                                 uint32_t length);
uint32_t RequestThirdContentWrite(SystemFlowController* controller, uint32_t async, uint8_t* buffer,
                                  uint32_t length);
uint32_t RequestThirdContentRead(SystemFlowController* controller, uint32_t async, uint8_t* buffer,
                                 uint32_t length);
uint32_t RequestFourthContentWrite(SystemFlowController* controller, uint32_t async, uint8_t* buffer,
                                   uint32_t length);
uint32_t RequestFourthContentRead(SystemFlowController* controller, uint32_t async, uint8_t* buffer,
                                  uint32_t length);
// The second kind's write (18) and read (19) also take the offset into the
// content, kept in the controller's storageCommand.
uint32_t RequestSecondContentWrite(SystemFlowController* controller, uint32_t async, uint8_t* buffer,
                                   uint32_t length, uint32_t storageCommand);
uint32_t RequestSecondContentRead(SystemFlowController* controller, uint32_t async, uint8_t* buffer,
                                  uint32_t length, uint32_t storageCommand);

// The question, record clear, item delete and save again of the player
// record in slot (choice non-zero: flow 36, else 35); storageParamB goes to the storage
// manager as the item's second parameter.
uint32_t RequestItemDeleteResave(SystemFlowController* controller, uint32_t async, int32_t slot,
                                 uint32_t storageParamB, int32_t choice);
// Flow 38: storage command 110 with the caller's word storageCommand.
uint32_t RequestStorageCommand(SystemFlowController* controller, uint32_t async, uint32_t storageCommand);
// Flows 41 and 42: the owner's operations; the message road stays as it is.
uint32_t RequestSpareFlowA(SystemFlowController* controller);
uint32_t RequestSpareFlowB(SystemFlowController* controller);

// The controller's operations: its request word cleared (not for finish);
// when the game root's gated word is set, its busy and result words cleared
// (and its aux word for prepare) and its operation started with the
// arguments; otherwise the service operation begun and the result words
// cleared, without the operation.
void BeginFlowPrepare(SystemFlowController* flow, uint32_t a, uint32_t b);
void BeginFlowLocate(SystemFlowController* flow, uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e,
                     uint32_t f, uint32_t g, uint32_t h);
void BeginFlowRead(SystemFlowController* flow, uint32_t a, void* buffer, uint32_t size);
void BeginFlowFinish(SystemFlowController* flow, uint32_t a);
