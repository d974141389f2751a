/*
 * Shows one field of the context's ids as a label and a value. LoadData queries the field into
 * m_rows, together with a fault column where its table has one, and ComputeFaults derives
 * m_faulted, which picks the font and colour. GetTexts joins the rows into one string that Draw
 * passes to the context for output. The rows stay until ResetData, so Print can load first and the
 * drawing after it uses the same rows.
 */
#include "report/items/GrpField.h"

#include "platform/datamodel/definitions/DefField.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/storage/Viewer.h"
#include "platform/framework/fields/FieldIds.h"
#include "platform/framework/fields/FieldSum.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/mfc/objects/CArchive.h"
#include "report/engine/RgAssist.h"
#include "report/engine/RptMethod.h"

IMPLEMENT_SERIAL(GrpField, RptGrp, 1)

namespace {

void Step(RgAssist* assist, UINT action) {
    CString text;
    text.LoadString(action);
    assist->SetGrpAction(text);
    assist->IncGrpBar(1);
}

// Whether the fault column lists the field for any row; each row's block is read by `check`.
bool ListsField(const FieldDef* column, const RowArray& rows, UINT id,
                void (*check)(const void*, CDWordArray&)) {
    // A null column ends the loop before its first pass, and the answer is false.
    CDWordArray codes;
    for (int r = 0; column && r < rows.GetSize(); ++r) {
        const void* block = column->GetDataPtr(rows.GetAt(r));
        if (!block)
            continue;
        codes.RemoveAll();
        check(block, codes);
        for (int i = 0; i < codes.GetSize(); ++i)
            if (codes[i] == id)
                return true;
    }
    return false;
}

} // namespace

// The rows are not shared with the source; the copy queries again when it is drawn.
GrpField::GrpField(const GrpField& other) : RptGrp(other) {
    ResetData();
}

GrpField& GrpField::operator=(const GrpField& other) {
    if (this != &other)
        RptGrp::operator=(other);
    return *this;
}

RptGrp& GrpField::operator=(const RptGrp& other) {
    if (const auto* field = dynamic_cast<const GrpField*>(&other))
        return *this = *field;
    return RptGrp::operator=(other);
}

void GrpField::Serialize(CArchive& ar) {
    RptGrp::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(GrpField));
}

void GrpField::ResetData() {
    m_rows.DeleteAll();
    m_noData = 0;
    m_faulted = 0;
}

bool GrpField::TakesClass(int dbClass) const {
    const auto* def = dynamic_cast<DefField*>(m_def);
    FieldDefPtrs query(0);
    // The list is made non-owning (0) because the definition holds the field in a smart pointer.
    if (def && def->m_field)
        query.Add(def->m_field.get());
    return Viewer::Reaches(dbClass, query);
}

int GrpField::HasSignOff() {
    const auto* def = dynamic_cast<DefField*>(m_def);
    return def && def->m_field && RptMethod::IsSignOffField(static_cast<int>(def->m_field->GetId())) ? 1 : 0;
}

void GrpField::CheckForRequiredCols(DefField* def, FieldDefPtrs& query, FieldDefPtrs& faults) {
    if (!def->m_field)
        return;
    query.Add(def->m_field.get());
    // A summary value gets no fault column, so ComputeFaults finds none and the value keeps its
    // normal look.
    if (def->m_function)
        return;
    const CString& table = def->m_field->GetTable();
    // Each fault column as wide as its block: the result's bits, the peak's id list.
    FieldSum* column = nullptr;
    // The result table must match in full, the peak table only in its first four letters, both
    // without regard to case.
    if (table.CompareNoCase("Result") == 0)
        column =
            new FieldSum(FieldIds::ResultFaults, FieldDef::Bytes, Result::FaultBytes, "Result", "faultsBF");
    else if (table.Left(4).CompareNoCase("Peak") == 0)
        column = new FieldSum(FieldIds::PeakFaults, FieldDef::Bytes, Peak::FaultBytes, "Peak", "faults");
    if (column) {
        // `query` only borrows the column while `faults` owns it, so it lives until LoadData
        // returns; ComputeFaults has to run before that.
        query.Add(column);
        faults.Add(column);
    }
}

void GrpField::LoadData(DefField* def) {
    if (m_rows.GetSize() > 0 || !def)
        return;
    FieldDefPtrs query(0), faults(1);
    CheckForRequiredCols(def, query, faults);
    // Dated ids win over plain ones when both are present. With neither, or with no field to
    // query, m_noData is set; a query that merely finds no rows leaves it 0.
    const bool ids = m_assist && (m_assist->m_ids.GetSize() > 0 || m_assist->m_identDates.GetSize() > 0);
    if (ids && query.GetSize() > 0) {
        if (m_assist->m_identDates.GetSize() > 0)
            Viewer::Apply(query, m_assist->m_dbClass, m_assist->m_identDates, def->m_orderBy, m_rows, 1);
        else
            Viewer::Apply(query, m_assist->m_dbClass, m_assist->m_ids, def->m_orderBy, m_rows, 1);
    } else {
        m_noData = 1;
    }
    ComputeFaults(def, faults);
}

void GrpField::ComputeFaults(DefField* def, FieldDefPtrs& faults) {
    if (!def->m_field)
        return;
    const UINT id = def->m_field->GetId();
    int at = -1;
    // At most one of the two columns was added, so at most one of these tests reads any rows.
    if (faults.FindById(FieldIds::ResultFaults, at) &&
        ListsField(faults.GetAt(at), m_rows, id, Result::CheckFaults)) {
        m_faulted = 1;
        return;
    }
    if (faults.FindById(FieldIds::PeakFaults, at) &&
        ListsField(faults.GetAt(at), m_rows, id, Peak::CheckFaults))
        m_faulted = 1;
}

void GrpField::GetTexts(DefField& def, CString& label, CString& value) const {
    label = def.m_label;
    if (def.m_useSuffix)
        label += " " + def.m_suffix;
    value.Empty();
    const FieldDef* field = def.m_field.get();
    // Builds a pattern as wide as the field: width 8 with precision 2 gives 8 - 2 - 1 = 5 places,
    // the point and 2 more, xxxxx.xx. The cap on the decimals keeps the count from going negative:
    // width 3 with precision 5 gives .xx.
    if (m_noData && field) {
        const int width = field->GetWidth();
        const int decimals = std::min(field->GetPrecision(), width - 1);
        for (int i = 0; i < width - decimals - 1; ++i)
            value += 'x';
        if (decimals > 0) {
            value += '.';
            for (int i = 0; i < decimals; ++i)
                value += 'x';
        }
    } else if (m_rows.GetSize() == 0) {
        // A field without storage shows the text kept in the definition; for others a query
        // without rows leaves the value empty.
        if (field && field->GetOffset() == FieldDef::NoStorage)
            value = def.m_value;
    } else {
        CString text;
        for (int r = 0; r < m_rows.GetSize(); ++r) {
            text.Empty();
            field->Get(m_rows.GetAt(r), text);
            // Empty texts are skipped so that they leave no stray separators: A, an empty text and
            // B give "A, B".
            if (text.IsEmpty())
                continue;
            if (!value.IsEmpty())
                value += ", ";
            value += text;
        }
    }
    if (def.m_useTrailing)
        value += " " + def.m_trailing;
}

CDC* GrpField::Draw(CDC* dc, DrawDef* def) {
    auto* field = dynamic_cast<DefField*>(m_def);
    if (WantsPlaceholder(dc) || !field || !m_assist)
        return RptGrp::Draw(dc, def);
    ResetIfChanged();
    if (m_rows.GetSize() == 0)
        LoadData(field);
    CRect rect = GetBoundingRect();
    // Declared outside the scope below so that it outlives the selection; a font must not be
    // deleted while a device context still has it selected.
    CFont font;
    field->CreateFontA(dc, font, m_faulted ? 1 : 0);
    {
        // The mode goes back first, the colour last.
        DCScope colour(dc), typeface(dc), mode(dc);
        mode.BkMode(TRANSPARENT);
        typeface.Select(&font);
        colour.TextColor(field->GetFontColor(m_faulted ? 1 : 0));
        CString label, value;
        GetTexts(*field, label, value);
        // A field outside the group is not drawn, yet the pen still moves on below.
        if (!OutsideGrp(dc, m_assist->m_pen, rect))
            m_assist->DrawData(dc, label, value, field->m_labelPos, field->m_align, rect);
    }
    if (!dc->IsPrinting()) {
        LPtoDP(dc);
        m_tracker.Draw(dc);
    }
    m_assist->m_pen.y = GetBoundingRect().bottom;
    return dc;
}

CDC* GrpField::Print(CDC* dc, DrawDef* def) {
    if (!m_assist || !m_assist->OkToContinue())
        return dc;
    auto* field = dynamic_cast<DefField*>(m_def);
    // Has to come before LoadData, which keeps any rows it finds.
    ResetIfChanged();
    Step(m_assist, 16623);
    LoadData(field);
    // Both steps come before the test for data, so a field without data advances the progress bar
    // by the same two ticks.
    Step(m_assist, 16619);
    // Returns before drawing, so the pattern of x that GetTexts makes for missing data is not
    // printed from here.
    if (m_noData)
        return dc;
    return RptGrp::Print(dc, def);
}
