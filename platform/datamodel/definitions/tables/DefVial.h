// DefVial: the definition of a vial listing: a table definition (its title and look serve
// the listing's tables) with a switch for each section of the listing.
#pragma once

#include "platform/datamodel/definitions/tables/DefTable.h"

class DefVial : public DefTable {
    DECLARE_SERIAL(DefVial)
public:
    enum Section {
        Fields = 0,
        Amounts = 1,
        MolWeights = 2,
        Constants = 3,
        MomentsSection = 4,
        Texts = 5,
        SectionCount = 6
    };

    DefVial() : DefVial(nullptr) {}
    explicit DefVial(LPCTSTR name) : DefTable(name) {}

    void Serialize(CArchive& ar) override;

    int m_sections[SectionCount] = {1, 1, 1, 1, 1, 1};
};
