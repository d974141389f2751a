/*
 * Registers the class for archives; its content is stored by DefChrom::Serialize.
 */
#include "platform/datamodel/definitions/plots/DefPatternChrom.h"

IMPLEMENT_SERIAL(DefPatternChrom, DefChrom, DrawDef::Schema)
