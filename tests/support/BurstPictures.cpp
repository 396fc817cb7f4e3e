/*
 * Copies the random state at construction and writes it back at destruction.
 */
#include "support/BurstPictures.h"

#include "platform/ProgramRandom.h"

SavedProgramRandom::SavedProgramRandom() : state(programRandomState) {}

SavedProgramRandom::~SavedProgramRandom() { programRandomState = state; }
