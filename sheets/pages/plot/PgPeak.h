// The peak selection page: which peaks a table or a per-peak plot reports, by peak type and by two
// smallest values. Each kind of definition holds these settings in a place of its own.
#pragma once

#include "sheets/MPreviewPage.h"

class FieldDefs;

class PgPeak : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgPeak)
public:
    enum { FlagCount = 6 };

    BOOL OnInitDialog() override;

    // The peak selection of a definition: its six type switches and the fields of its two limits; empty
    // for a class that holds none (matched by exact class).
    struct Block {
        int* flags = nullptr;
        const FieldDefs* limits = nullptr;
    };
    static Block FindBlock(DrawDef* def);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnChanged() { OnModifiedData(); }

    DECLARE_MESSAGE_MAP()

private:
    Block m_block;
};
