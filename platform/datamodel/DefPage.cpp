/*
 * Registers DefPage for MFC archives at schema 1, based on DrawDef.
 */
#include "platform/datamodel/DefPage.h"

IMPLEMENT_SERIAL(DefPage, DrawDef, 1)
