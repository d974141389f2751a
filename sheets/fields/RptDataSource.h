// RptDataSource: the data of a field dragged out of a field tree: one report-group list in
// the dragging page's own format, written into the drop target's file when it asks.
#pragma once

#include "platform/mfc/transfer/COleDataSource.h"

class CObArray;

class RptDataSource : public COleDataSource {
public:
    // `items` stays the caller's and must outlive the drag.
    RptDataSource(CObArray* items, WORD format) : m_items(items), m_format(format) {}

protected:
    BOOL OnRenderFileData(LPFORMATETC formatEtc, CFile* file) override;

private:
    CObArray* m_items;
    WORD m_format;
};
