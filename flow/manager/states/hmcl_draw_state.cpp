/*
 * Keeps the three construction arguments and answers the done poll from a stored word, initially
 * 0.
 */
#include "flow/manager/states/hmcl_draw_state.h"

HmclDrawState::HmclDrawState(int32_t heapIndex, int32_t mode, int32_t argument)
    : StateObject(0), heapIndex(heapIndex), mode(mode), argument(argument) {}

HmclDrawState::~HmclDrawState() = default;

uint32_t HmclDrawState::Done() { return doneWord; }
