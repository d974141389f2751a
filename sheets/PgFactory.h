// The factory's page tables as the sheets use them: PgFactory::GetPropertyPages and
// PgFactory::HasPreviewWindow, with the page array they fill.
#pragma once

#include "platform/mfc/collections/CArray.h"
#include "platform/mfc/collections/CObArray.h"
#include "platform/mfc/dialogs/CPropertySheet.h"
#include "report/engine/PgFactory.h"

using PropertyPageArray = CTypedPtrArray<CObArray, CPropertyPage*>;
