/*
 * Moves a plot's display switches to or from their check boxes as pDX directs; with all false,
 * line, points and grid stay untouched and need no controls.
 */
#include "sheets/pages/plot/common/DisplayFlags.h"

#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/mfc/dialogs/CDialog.h"

void DDX_DisplayFlags(CDataExchange* pDX, DrawDef2D& plot, bool all) {
    DDX_Check(pDX, kShowXTitle, plot.m_showXTitle);
    DDX_Check(pDX, kShowYTitle, plot.m_showYTitle);
    if (all) {
        DDX_Check(pDX, kShowLine, plot.m_line);
        DDX_Check(pDX, kShowPoints, plot.m_points);
        DDX_Check(pDX, kShowGrid, plot.m_grid);
    }
    DDX_Check(pDX, kShowFrame, plot.m_frame);
}
