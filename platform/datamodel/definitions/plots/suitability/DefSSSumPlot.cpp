/*
 * Copies and archives the suitability summary plot, and archives the peak plot. The summary plot
 * owns its two fields through unique_ptr, so copying has to be written out: the copy constructor
 * and the assignment both go through CopyFields. A member added to the class needs a line there
 * and, if it is to be stored, one in Serialize as well.
 */
#include "platform/datamodel/definitions/plots/suitability/DefSSSumPlot.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

IMPLEMENT_SERIAL(DefSSSumPlot, DrawDef2D, DrawDef::Schema)
IMPLEMENT_SERIAL(DefSSPeakPlot, DrawDef2D, DrawDef::Schema)

namespace {

// Stores or loads one owned field. A null pointer is stored as a null object, and on loading the
// field held before is replaced, also by null.
void SerializeField(CArchive& ar, std::unique_ptr<FieldDef>& field) {
    if (ar.IsStoring()) {
        ar << static_cast<const CObject*>(field.get());
        return;
    }
    // Held as a CObject first, so that the object has an owner until the cast pointer is handed
    // over; the static_cast relies on the class asked for here.
    std::unique_ptr<CObject> read(ar.ReadOwnedObject(RUNTIME_CLASS(FieldDef)));
    field.reset(static_cast<FieldDef*>(read.release()));
}

} // namespace

DefSSSumPlot::DefSSSumPlot(const DefSSSumPlot& other) : DrawDef2D(other) {
    CopyFields(other);
}

DefSSSumPlot& DefSSSumPlot::operator=(const DefSSSumPlot& other) {
    if (this != &other) {
        DrawDef2D::operator=(other);
        CopyFields(other);
    }
    return *this;
}

void DefSSSumPlot::CopyFields(const DefSSSumPlot& other) {
    // Cloned, so that each plot deletes its own field.
    m_field.reset(other.m_field ? other.m_field->Clone() : nullptr);
    m_xField.reset(other.m_xField ? other.m_xField->Clone() : nullptr);
    m_indexAxis = other.m_indexAxis;
    m_labels = other.m_labels;
    m_labelFields = other.m_labelFields;
    m_tableName = other.m_tableName;
    m_fit = other.m_fit;
    m_fitKind = other.m_fitKind;
    m_reject = other.m_reject;
    m_bars = other.m_bars;
    m_markers = other.m_markers;
    m_lines = other.m_lines;
    for (int i = 0; i < LimitLineCount; ++i) {
        m_limitLines[i] = other.m_limitLines[i];
        m_limitLabels[i] = other.m_limitLabels[i];
    }
    m_markerSize = other.m_markerSize;
    m_faultMarkerSize = other.m_faultMarkerSize;
    m_barPen = other.m_barPen;
    m_faultBarPen = other.m_faultBarPen;
    m_barBrush = other.m_barBrush;
    m_faultBarBrush = other.m_faultBarBrush;
    m_labelColor = other.m_labelColor;
    m_faultLabelColor = other.m_faultLabelColor;
    m_fitTextColor = other.m_fitTextColor;
    m_limitLabelColor = other.m_limitLabelColor;
}

void DefSSSumPlot::Serialize(CArchive& ar) {
    DrawDef2D::Serialize(ar);
    SerializeField(ar, m_field);
    SerializeField(ar, m_xField);
    m_labelFields.Serialize(ar);
    zvr::archive::Io(ar, m_indexAxis, m_labels, m_tableName, m_fit, m_fitKind);
    for (int& accept : m_reject.accept)
        zvr::archive::Io(ar, accept);
    zvr::archive::Io(ar, m_reject.minimum1, m_reject.minimum2, m_bars, m_markers, m_lines);
    // Switch and label alternate, line by line, in the order of LimitLine; reordering that enum
    // changes what stored archives mean.
    for (int i = 0; i < LimitLineCount; ++i)
        zvr::archive::Io(ar, m_limitLines[i], m_limitLabels[i]);
    zvr::archive::Io(ar, m_markerSize, m_faultMarkerSize, m_barPen, m_faultBarPen, m_barBrush,
                     m_faultBarBrush);
    zvr::archive::Io(ar, m_labelColor, m_faultLabelColor, m_fitTextColor, m_limitLabelColor);
    zvr::archive::Check(ar, m_markerSize, 0, 10000);
    zvr::archive::Check(ar, m_faultMarkerSize, 0, 10000);
}

void DefSSPeakPlot::Serialize(CArchive& ar) {
    DrawDef2D::Serialize(ar);
    m_fields.Serialize(ar);
    zvr::archive::Io(ar, m_textColor, m_tangentPen, m_peakFilter);
}
