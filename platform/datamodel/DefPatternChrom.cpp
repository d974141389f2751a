/*
 * Registers DefPatternChrom for MFC archives at schema 1, based on DefChrom.
 */
#include "platform/datamodel/DefPatternChrom.h"

IMPLEMENT_SERIAL(DefPatternChrom, DefChrom, 1)
