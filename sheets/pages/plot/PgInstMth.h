// The listing, object and dissolution plot pages: what the listing of a method, a set or a vial
// shows, and how a dissolution plot or a plate is drawn.
#pragma once

#include "sheets/MPreviewPage.h"

class PgInstMth : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgInstMth)
};

class PgProcMth : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgProcMth)
};

class PgMthSet : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgMthSet)
};

class PgSampleSetMth : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgSampleSetMth)
};

class PgExportMth : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgExportMth)
};

class PgManTune : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgManTune)
};

class PgCompStatus : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgCompStatus)
};

class PgInfo : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgInfo)
};

class PgVial : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgVial)
};

class PgPlate : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgPlate)
};

class PgDissPlot : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgDissPlot)
};
