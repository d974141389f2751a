/*
 * Loads the axis titles by value mode, treating a null definition as mode zero, and repeats them
 * on the opposite sides.
 */
#include "report/plots/chromatograms/DissDrawable.h"

#include "platform/datamodel/definitions/plots/DefDissolutionPlot.h"

DissDrawable::DissDrawable(DefDissolutionPlot* def) : WholeScaleDrawable(def) {
    m_leftTitle.LoadString(def && def->m_yMode ? 16141 : 16140);
    m_bottomTitle.LoadString(16106);
    m_rightTitle = m_leftTitle;
    m_topTitle = m_bottomTitle;
}
