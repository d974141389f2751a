#include "sheets/pages/plot/common/DisplayFlags.h"

#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/mfc/dialogs/CDialog.h"

void DDX_DisplayFlags(CDataExchange* pDX, DrawDef2D& plot, bool all) {
    DDX_Check(pDX, 16065, plot.m_showXTitle);
    DDX_Check(pDX, 16042, plot.m_showYTitle);
    if (all) {
        DDX_Check(pDX, 16047, plot.m_line);
        DDX_Check(pDX, 16051, plot.m_points);
        DDX_Check(pDX, 16057, plot.m_grid);
    }
    DDX_Check(pDX, 16061, plot.m_frame);
}
