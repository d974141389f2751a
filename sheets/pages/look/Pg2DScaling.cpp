#include "sheets/pages/look/Pg2DScaling.h"

IMPLEMENT_PREVIEW_PAGE(Pg2DScaling, 16037)
IMPLEMENT_PREVIEW_PAGE(PgRotation, 17206)
