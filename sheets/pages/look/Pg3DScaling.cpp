#include "sheets/pages/look/Pg3DScaling.h"

IMPLEMENT_PREVIEW_PAGE(Pg3DScaling, 16045)
