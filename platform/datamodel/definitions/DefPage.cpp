/*
 * Registers the page break for archiving; it stores nothing beyond the DrawDef part.
 */
#include "platform/datamodel/definitions/DefPage.h"

IMPLEMENT_SERIAL(DefPage, DrawDef, DrawDef::Schema)
