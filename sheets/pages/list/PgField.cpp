#include "sheets/pages/list/PgField.h"

IMPLEMENT_PREVIEW_PAGE(PgField, 16522)
