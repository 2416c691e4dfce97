// The per-frame pad poll of a NamedParamBlock (27.108's UpdateListenerInput):
// the words are cleared; a profile handler that withholds input, a block
// that is not listening (listenState 1 becomes 2 after one quiet frame) or
// a block whose inputLevel is below the front end's input level reads
// nothing; otherwise every controller 0..3 of the block's controllerMask is
// mapped into the listener layout with the first controller of each pressed
// bit as its source, the four analog values are merged, and the block's
// DispatchListenerButtons runs.
#pragma once

class NamedParamBlock;

void UpdateListenerInput(NamedParamBlock* block);
