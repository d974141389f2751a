// DefManTune: the listing of a manual tune, with its pens and fonts; one switch chooses
// whether the tune's settings are listed in full.
//
// Archive (schema 1), after the DrawDef2D part: the switch.
#pragma once

#include "platform/datamodel/definitions/DrawDef2D.h"

class DefManTune : public DrawDef2D {
    DECLARE_SERIAL(DefManTune)
public:
    DefManTune() : DefManTune(nullptr) {}
    explicit DefManTune(LPCTSTR name) : DrawDef2D(name) {}

    void Serialize(CArchive& ar) override;

    int m_allSettings = 1;
};
