/*
 * Serialises the dragged items on request, and declines when the format differs or items are
 * missing.
 */
#include "sheets/fields/RptDataSource.h"

#include "sheets/fields/RptGrpList.h"

BOOL RptDataSource::OnRenderFileData(LPFORMATETC formatEtc, CFile* file) {
    if (!formatEtc || !file || !m_items || formatEtc->cfFormat != m_format)
        return FALSE;
    RptGrpList::Write(*file, *m_items);
    return TRUE;
}
