// The factory's page tables as the sheets use them: PgFactory::GetPropertyPages and
// PgFactory::HasPreviewWindow, with the page array they fill.
#pragma once

#include "platform/mfc/CArray.h"
#include "platform/mfc/CObArray.h"
#include "platform/mfc/CPropertySheet.h"
#include "report/PgFactory.h"

using PropertyPageArray = CTypedPtrArray<CObArray, CPropertyPage*>;
