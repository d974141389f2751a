/*
 * Builds the report methods of the demo in memory and stores them in one project, together with
 * plates, templates and the methods they list. Def makes a definition with its size and fonts, a
 * helper fills it in and wraps it in a group, Place positions the group, and the group goes into
 * the header, footer, first-page header or body of an RptMethod, which Store then writes.
 * AddDemoReportMethods drives all of this. The field catalogues have to be current before it runs,
 * and the suitability and dissolution results have to be in the database, because two helpers
 * compute limits from them and link rows to new methods.
 */
#include "host/reportmethods/DemoReports.h"

#include "host/reportmethods/DemoMethods.h"
#include "host/reportmethods/DemoPlates.h"
#include "platform/datamodel/definitions/DefBitmap.h"
#include "platform/datamodel/definitions/DefComposite.h"
#include "platform/datamodel/definitions/DefInfo.h"
#include "platform/datamodel/definitions/DefListings.h"
#include "platform/datamodel/definitions/DefPage.h"
#include "platform/datamodel/definitions/DefShape.h"
#include "platform/datamodel/definitions/DefText.h"
#include "platform/datamodel/definitions/plots/Def3D.h"
#include "platform/datamodel/definitions/plots/DefCalPlot.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/definitions/plots/DefDissolutionPlot.h"
#include "platform/datamodel/definitions/plots/DefGPCDistPlot.h"
#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/datamodel/definitions/plots/DefPatternPlot.h"
#include "platform/datamodel/definitions/plots/DefSpecIndex.h"
#include "platform/datamodel/definitions/plots/DefSpectraPlot.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSRSDPlot.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSSumPlot.h"
#include "platform/datamodel/definitions/tables/DefDissTable.h"
#include "platform/datamodel/definitions/tables/DefExtractTable.h"
#include "platform/datamodel/definitions/tables/DefLCCalPtTable.h"
#include "platform/datamodel/definitions/tables/DefPatBadTimeTable.h"
#include "platform/datamodel/definitions/tables/DefPatternResult.h"
#include "platform/datamodel/definitions/tables/DefSpectraTable.h"
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/datamodel/definitions/tables/DefVial.h"
#include "platform/datamodel/methods/MethodStore.h"
#include "platform/datamodel/methods/ProcMethLC.h"
#include "platform/datamodel/results/CalPoint.h"
#include "platform/datamodel/results/Dist.h"
#include "platform/datamodel/results/PatMatchRegionResult.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/signals/Derived2DFrom3D.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/FieldSum.h"
#include "platform/framework/types/Missing.h"
#include "report/engine/RptMethod.h"
#include "report/items/GrpComposite.h"
#include "report/items/GrpInfo.h"
#include "report/items/GrpLine.h"
#include "report/items/GrpText.h"
#include "report/listings/GrpErrorLog.h"
#include "report/listings/GrpExportMth.h"
#include "report/listings/GrpInstMth.h"
#include "report/listings/GrpMthSet.h"
#include "report/listings/GrpProcMth.h"
#include "report/listings/GrpRptMth.h"
#include "report/listings/GrpSampleSet.h"
#include "report/listings/GrpSampleSetMth.h"
#include "report/listings/GrpSysInfo.h"
#include "report/listings/GrpVial.h"
#include "report/plots/chromatograms/GrpCalPlot.h"
#include "report/plots/chromatograms/GrpChrom.h"
#include "report/plots/chromatograms/GrpDissolutionPlot.h"
#include "report/plots/chromatograms/GrpGPCDistPlot.h"
#include "report/plots/chromatograms/GrpPatternPlot.h"
#include "report/plots/spectra/GrpContour.h"
#include "report/plots/spectra/GrpExtractPlot.h"
#include "report/plots/spectra/GrpMatchPlot.h"
#include "report/plots/spectra/GrpPurity.h"
#include "report/plots/spectra/GrpSpecIndex.h"
#include "report/plots/spectra/GrpSpectraPlot.h"
#include "report/plots/spectra/GrpTriplePlot.h"
#include "report/plots/suitability/GrpSSOverallRSD.h"
#include "report/plots/suitability/GrpSSPeakPlot.h"
#include "report/plots/suitability/GrpSSSumPlot.h"
#include "report/spectra/GrpExtractTable.h"
#include "report/spectra/GrpSpectraTable.h"
#include "report/tables/GrpCalPtTable.h"
#include "report/tables/GrpDissTable.h"
#include "report/tables/GrpGPCDistTable.h"
#include "report/tables/GrpLCCalAvgTable.h"
#include "report/tables/GrpPatBadTimeTable.h"
#include "report/tables/GrpPatternResult.h"
#include "report/tables/GrpTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace zvr::host {

namespace {

// Fonts of definitions are stored in points.
template <class D> D* Def(const char* name, CSize size, int points = 10, int weight = FW_NORMAL) {
    // Gives all fonts of the definition the same face, size and weight, from a cleared LOGFONT so
    // that no other attribute is left over; callers then change single fonts. The height is minus
    // the points, so 9 points give -9: in a LOGFONT a negative height means the character height
    // without the internal leading. The caller hands the definition on to a group.
    auto* def = new D(name);
    def->m_size = size;
    for (LOGFONT& lf : def->m_fonts) {
        lf = LOGFONT{};
        lf.lfHeight = -points;
        lf.lfWeight = weight;
        std::strcpy(lf.lfFaceName, "Arial");
    }
    return def;
}

// Returns the group as its own type rather than as a base class, so that the result can go
// straight into a typed return or have its members called, as ChromatogramAndTable does with
// AddChild.
template <class G> G* Place(G* group, int x, int y) {
    group->Origin(CPoint(x, y));
    return group;
}

GrpText* Text(const char* text, int x, int y, CSize size, int points = 10, int align = 0,
              int weight = FW_NORMAL) {
    auto* def = Def<DefText>("Text", size, points, weight);
    def->m_text = text;
    def->m_align = align;
    return Place(new GrpText(def), x, y);
}

GrpInfo* Info(int kind, const char* label, int x, int y, CSize size, int align = 0) {
    auto* def = Def<DefInfo>("Information", size, 9);
    def->m_kind = kind;
    def->m_label = label;
    def->m_align = align;
    return Place(new GrpInfo(def), x, y);
}

GrpLine* Rule(int x, int y, int width) {
    auto* def = Def<DefLine>("Line", CSize(width, 40));
    // The width of a LOGPEN is a POINT of which just x counts, hence 10 and an unused 0.
    def->m_pen = LOGPEN{PS_SOLID, {10, 0}, RGB(0, 0, 0)};
    return Place(new GrpLine(def), x, y);
}

// A small picture: a blue-to-green gradient of 64 by 32 pixels, a packed 24-bit DIB.
GrpBitmap* Logo(int x, int y, CSize size) {
    // The rows of a DIB have to start on multiples of four bytes. A width of 64 gives 192 bytes,
    // which needs no padding; a width of 50 would give 150 and call for a stride of 152.
    constexpr int w = 64, h = 32, stride = w * 3;
    // Header and pixels lie in one block: 40 bytes of header and 192 times 32, or 6144, bytes of
    // pixels make 6184.
    std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + static_cast<size_t>(stride * h));
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = w;
    // A positive height means a bottom-up picture: the first row in memory is the lowest on paper,
    // so the red computed below grows from the bottom to the top. The compression stays 0, which
    // is BI_RGB.
    header.biHeight = h;
    header.biPlanes = 1;
    header.biBitCount = 24;
    std::memcpy(dib.data(), &header, sizeof header);
    BYTE* bits = dib.data() + sizeof header;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            BYTE* p = bits + row * stride + col * 3;
            // The factors keep all three colours within a byte: at column 63 blue is 66 and green
            // 206, and at row 31 red is 124. A larger picture needs smaller factors, or the casts
            // wrap around.
            p[0] = static_cast<BYTE>(255 - col * 3); // blue
            p[1] = static_cast<BYTE>(80 + col * 2);  // green
            p[2] = static_cast<BYTE>(row * 4);       // red
        }
    auto* def = Def<DefBitmap>("Logo", size);
    def->m_picture = std::move(dib);
    return Place(new GrpBitmap(def), x, y);
}

GrpRect* Frame(int x, int y, CSize size) {
    auto* def = Def<DefRect>("Frame", size);
    def->m_pen = LOGPEN{PS_SOLID, {10, 0}, RGB(0, 0, 96)};
    def->m_brush = LOGBRUSH{BS_SOLID, RGB(232, 238, 248), 0};
    return Place(new GrpRect(def), x, y);
}

// The pens of a report's chromatograms (pens 8 to 15, one per overlaid run): solid and dark,
// told apart by colour, wide enough to read on paper.
// A legend entry as the legend page makes one: a field that may carry a summary function.
FieldSum* LegendField(const FieldDef& field) {
    // Callers mostly pass a temporary FieldDef, which is gone at the end of the calling statement,
    // so its address is good for the construction here and no longer.
    return new FieldSum(&field);
}

void TracePens(DrawDef2D& def) {
    constexpr int kFirstTracePen = 8, kTraceWidth = 7; // thousandths of an inch
    constexpr COLORREF colours[] = {RGB(0, 0, 160),   RGB(192, 0, 0),   RGB(0, 112, 0),  RGB(0, 0, 0),
                                    RGB(128, 0, 128), RGB(0, 112, 128), RGB(192, 96, 0), RGB(96, 64, 0)};
    // With i from 0 to 7 this sets pens 8 to 15 and leaves the lower pens as the definition made
    // them. The loop count, the list of colours and the pens available have to change together.
    for (int i = 0; i < 8; ++i)
        def.m_pens[kFirstTracePen + i] = LOGPEN{PS_SOLID, {kTraceWidth, 0}, colours[i]};
}

GrpChrom* Chromatograms(const char* title, int overlay, int x, int y, CSize size) {
    auto* def = Def<DefChrom>(title, size, 9);
    def->m_title = title;
    TracePens(*def);
    // An overlay of 0 gives each run a plot of its own and 1 draws the runs into one plot, which
    // is how the callers title them. The same value goes into the next line, so separate plots
    // keep the labels of all their peaks.
    def->m_overlay = overlay;
    def->m_annotateHighlightedOnly = overlay; // an overlay labels the first run's peaks alone
    def->m_legendSide = 0;
    def->m_legendFields.Add(LegendField(FieldDef(0, FieldDef::Text, 64, "result", "name", "Result")));
    // Replicate injections of one vial share their results' names.
    def->m_legendFields.Add(LegendField(FieldDef(0, FieldDef::Long, 0, "injection", "inj_no", "injection")));
    return Place(new GrpChrom(def), x, y);
}

GrpSpectraPlot* Spectra(const char* title, int overlay, int x, int y, CSize size) {
    auto* def = Def<DefSpectraPlot>(title, size, 9);
    def->m_title = title;
    def->m_overlay = overlay;
    def->m_legendSide = 0;
    return Place(new GrpSpectraPlot(def), x, y);
}

// A field of the catalog by its table, column and id.
FieldDef* CatalogField(UINT id, int type, const char* table, const char* column, const char* caption,
                       const char* unit = "") {
    // Unlike the temporaries given to LegendField, this field is made on the heap and belongs to
    // whoever takes it: the callers put it into a field list of the definition or into its m_field
    // pointer.
    auto* field = new FieldDef(id, type, 0, table, column, caption);
    field->SetUnit(unit);
    return field;
}

// Serves two plots that differ in their group and definition classes but show the same four
// quantities. G has to be a group that can be built from a D, so the two template arguments go in
// matching pairs.
template <class G, class D> G* RsdPlot(const char* title, int x, int y, CSize size) {
    auto* def = Def<D>(title, size, 9);
    def->m_title = title;
    def->m_yTitle = "%RSD";
    def->m_fields.Add(CatalogField(30624, FieldDef::Double, "peak", "ret_time", "Retention time", "min"));
    def->m_fields.Add(CatalogField(30631, FieldDef::Double, "peak", "area", "Area", "mV*sec"));
    def->m_fields.Add(CatalogField(30637, FieldDef::Double, "peak", "height", "Height", "mV"));
    def->m_fields.Add(CatalogField(30818, FieldDef::Double, "peak", "amount", "Amount"));
    return Place(new G(def), x, y);
}

// The peak areas of each component per injection, with the component's limits; `fitKind`
// draws the fitted line (0) or the mean (1).
GrpSSSumPlot* SumPlot(const char* title, int markers, int fitKind, int x, int y, CSize size) {
    auto* def = Def<DefSSSumPlot>(title, size, 9);
    def->m_title = title;
    def->m_tableName = "Peak";
    def->m_field.reset(CatalogField(30631, FieldDef::Double, "peak", "area", "Area", "mV*sec"));
    def->m_labels = 1;
    // A bar says what its label is: the peak's share of the run's area.
    def->m_labelFields.Add(CatalogField(30632, FieldDef::Double, "peak", "pct_area", "% area", "%"));
    // Bars and markers exclude one another: markers of 0 gives bars alone, and 1 gives markers
    // joined by lines and no bars. The value is stored as a flag, so callers pass 0 or 1.
    def->m_bars = !markers;
    def->m_markers = def->m_lines = markers;
    def->m_fit = 1;
    def->m_fitKind = fitKind;
    for (int line : {DefSSSumPlot::LowerLine, DefSSSumPlot::UpperLine, DefSSSumPlot::FifthLine})
        def->m_limitLines[line] = 1;
    def->m_limitLabels[DefSSSumPlot::LowerLine] = "Lower limit";
    def->m_limitLabels[DefSSSumPlot::UpperLine] = "Upper limit";
    def->m_limitLabels[DefSSSumPlot::FifthLine] = "Target";
    // Dotted and dashed lines have a width of 0, the thinnest a device draws: GDI draws these
    // styles as solid lines once such a pen is wider than one pixel.
    def->m_pens[1] = LOGPEN{PS_DOT, {0, 0}, RGB(0, 128, 0)};
    def->m_pens[2] = LOGPEN{PS_DASH, {0, 0}, RGB(128, 0, 128)};
    def->m_pens[4] = LOGPEN{PS_SOLID, {0, 0}, RGB(192, 0, 0)};
    def->m_limitLabelColor = RGB(192, 0, 0);
    return Place(new GrpSSSumPlot(def), x, y);
}

// Each named peak framed, with its tangents and a block of its retention time, area and
// height.
GrpSSPeakPlot* PeakPlot(const char* title, int x, int y, CSize size) {
    auto* def = Def<DefSSPeakPlot>(title, size, 9);
    def->m_title = title;
    // The catalogue's fields, with their precision.
    FieldDefs* catalogue = Peak::m_fields.GetCurrent(1);
    // Fields come from the catalogue and not from CatalogField, since the block prints them with
    // the catalogue's precision. Without a catalogue, or for an id it lacks, the field is left out
    // and the plot is still made.
    for (UINT id : {30624, 30631, 30637})
        if (FieldDef* field = catalogue ? catalogue->GetDef(id) : nullptr)
            def->m_legendFields.Add(LegendField(*field));
    // Peak types count from 1 and the switches from 0, hence the minus 1: this clears the switches
    // at 0, 2, 3, 4 and 5 and leaves the one at 1, for type 2, as constructed.
    for (int type : {1, 3, 4, 5, 6})
        def->m_peakFilter.typeSwitches[type - 1] = 0; // named peaks only
    def->m_tangentPen = LOGPEN{PS_SOLID, {0, 0}, RGB(192, 0, 0)};
    return Place(new GrpSSPeakPlot(def), x, y);
}

// The suitability set's processing method: per component the limits of its area, a little
// inside the spread of the replicates so that some fall out; its results point at it.
bool AddSuitabilityProcMethod(int projectId) {
    ProcMethLC method("Suitability processing");
    method.m_tangentSetting = 5;
    CString name;
    double mean = 0.0;
    // The limits come from the areas already stored for results whose names begin with
    // Suitability, so those rows have to be there first. Peaks without a name are left out. With
    // no matching rows the loop below does not run, and the method is stored without components.
    DbQuery components("SELECT p.name, avg(p.area) FROM peak p JOIN result r ON r.id = p.result_id "
                       "WHERE r.name LIKE 'Suitability%' AND p.name <> '' GROUP BY p.name ORDER BY p.name");
    components.Out(name).Out(mean);
    // Run is called once, in the initialiser, and Next before each pass; each Next refills name
    // and mean, which were bound by Out.
    for (bool ok = components.Run() && components.Next(); ok; ok = components.Next()) {
        SuitLimit area;
        area.m_fieldId = 30631;
        // The limits lie half a percent either side of the mean, with a third value slightly above
        // it: a mean of 200000 gives 199000, 201000 and 200400. The last two have no value. The
        // array fills m_values by position, so the order matters.
        const double values[5] = {mean * 0.995, mean * 1.005, mean * 1.002, kMissing, kMissing};
        std::copy(std::begin(values), std::end(values), area.m_values);
        BaseComponent component;
        component.m_name = name;
        component.m_limits.Add(area);
        method.m_components.Add(component);
    }
    const int id = method.Store(projectId);
    DbQuery link("UPDATE result SET procmeth_id = :m WHERE name LIKE 'Suitability%'");
    // A failed store gives id 0, and the update is then not run: the results keep the method they
    // had instead of pointing at a row that does not exist.
    return id != 0 && link.In(":m", id).Run();
}

// Takes an overlay of 0 for a plot per curve or 2 for all curves in one. G and D go in matching
// pairs, except that the viscosity law uses the GPC group with a definition of its own.
template <class G, class D> G* CalPlot(const char* title, int overlay, int x, int y, CSize size) {
    auto* def = Def<D>(title, size, 9);
    def->m_title = title;
    def->m_overlay = overlay;
    // Overlaid curves draw in pens of their own.
    def->m_multiCurve = overlay == 2 ? 2 : 0;
    def->m_legendFields.Add(
        LegendField(FieldDef(31494, FieldDef::Text, 64, "calcurve", "name", "Component")));
    return Place(new G(def), x, y);
}

// The distribution and, on the alternate axis, the cumulative distribution; each peak's
// legend line names its sample.
GrpGPCDistPlot* DistPlot(const char* title, int overlay, int x, int y, CSize size) {
    auto* def = Def<DefGPCDistPlot>(title, size, 9);
    def->m_title = title;
    def->m_overlay = overlay;
    def->m_multiCurve = overlay ? 2 : 0;
    // The second y field is the cumulative curve. Its name, the alternate axis and the second
    // legend text belong together; the first y field stays as the definition has it.
    def->m_yFields[1] = "Cumulative %";
    def->m_altAxis = 1;
    def->m_legendTexts[0] = "dW/dlogM";
    def->m_legendTexts[1] = "Cumulative %";
    def->m_legendFields.Add(LegendField(FieldDef(0, FieldDef::Text, 64, "vial", "sample_name", "Sample")));
    return Place(new GrpGPCDistPlot(def), x, y);
}

// Makes the three-dimensional view and the contour map alike: they differ in their classes, and
// share the title and a legend that names the run.
template <class G, class D> G* Map(const char* title, int x, int y, CSize size) {
    auto* def = Def<D>(title, size, 9);
    def->m_title = title;
    def->m_legendFields.Add(LegendField(FieldDef(0, FieldDef::Text, 64, "chromatogram", "name", "Run")));
    return Place(new G(def), x, y);
}

GrpPurity* Purity(const char* title, int passes, int x, int y, CSize size) {
    auto* def = Def<DefPurity>(title, size, 9);
    def->m_title = title;
    def->m_passes = passes;
    def->m_legendFields.Add(LegendField(FieldDef(0, FieldDef::Text, 64, "peak", "name", "Peak")));
    // This field needs a format and a unit, so it is a named local and not a temporary; both are
    // set before LegendField builds the entry from it. With its caption the legend reads like a
    // peak's name followed by at, the time and min.
    FieldDef time(0, FieldDef::Double, 0, "peak", "ret_time", "at");
    time.SetFormat(8, 2);
    time.SetUnit("min");
    def->m_legendFields.Add(LegendField(time));
    return Place(new GrpPurity(def), x, y);
}

GrpSpecIndex* SpecIndex(const char* title, int windowMode, int peaksPerPlot, int x, int y, CSize size) {
    auto* def = Def<DefSpecIndex>(title, size, 9);
    def->m_title = title;
    def->m_inflection = def->m_libraryHit = 1;
    def->m_windowMode = windowMode;
    def->m_peaksPerPlot = peaksPerPlot;
    // The placement follows from the window mode: mode 2, used for the plot with two peaks, gets
    // placement 1, and the other modes get 0.
    def->m_placement = windowMode == 2 ? 1 : 0;
    def->m_legendFields.Add(LegendField(FieldDef(0, FieldDef::Text, 64, "result", "name", "Result")));
    return Place(new GrpSpecIndex(def), x, y);
}

// A catalogue field as a table column, with summary functions (function, high limit) under it.
// A summary prints with the column's decimals, as its values do; a % RSD, a quantity of its own,
// with those of a percentage.
struct Summary {
    // A Summary written with the function alone, as in {SumMean}, keeps high at kMissing and so
    // has no limit.
    int function;
    double high = kMissing;
};

constexpr int kPercentDecimals = 2;

// Looks the id up in the peak catalogue first and then in the result catalogue, so an id found in
// both gives the peak's field. The result is a new column that the caller owns, or null when
// neither catalogue has the id, and callers have to allow for null: AddColumns skips it, and
// PeakTable tests for it before copying.
FieldCol* Column(UINT id, std::initializer_list<Summary> sums = {}) {
    const FieldDefs* peak = Peak::m_fields.GetCurrent();
    const FieldDefs* result = Result::m_fields.GetCurrent();
    const FieldDef* field = peak && peak->GetDef(id) ? peak->GetDef(id)
                            : result                 ? result->GetDef(id)
                                                     : nullptr;
    if (!field)
        return nullptr;
    auto* col = new FieldCol(field);
    for (const Summary& s : sums) {
        auto* sum = new SumDef(s.function);
        // A relative deviation is a percentage whatever the column holds, so it gets two decimals,
        // while a mean or standard deviation of the same column takes the field's own precision.
        sum->m_precision = s.function == SumPctRSD ? kPercentDecimals : field->GetPrecision();
        sum->m_high = s.high;
        col->m_sums.Add(sum);
    }
    return col;
}

// The common look of the demo's tables. The font of 8 points given to Def applies to all texts, so
// the title's 10 points and the bold weights have to be set after it. Values outside their limits
// use the faulted font, bold and red.
template <class D = DefTable> D* TableDef(const char* name, const char* title, CSize size) {
    auto* def = Def<D>(name, size, 8);
    def->m_title = title;
    def->m_titleFormat = DT_LEFT | DT_WORDBREAK;
    def->m_fonts[DefTable::FontTitle].lfHeight = -10;
    def->m_fonts[DefTable::FontTitle].lfWeight = FW_BOLD;
    def->m_fonts[DefTable::FontHeadings].lfWeight = FW_BOLD;
    def->m_fonts[DefTable::FontFaulted].lfWeight = FW_BOLD;
    def->SetFontColor(DefTable::FontFaulted, RGB(200, 0, 0));
    def->m_sysHeadColor = 0;
    def->m_headColor = RGB(228, 232, 240);
    return def;
}

// Takes over the columns: each is deleted once a ColDef has been built from it, so a pointer
// passed in must not be used again or appear twice in the list. Null entries, which Column and
// FieldColumn give for an unknown id, are skipped, and the columns after them move up by one.
void AddColumns(DefTable& def, std::initializer_list<FieldCol*> cols) {
    for (FieldCol* col : cols) {
        if (col)
            def.GetColDefs().Add(new ColDef(col, 1, 0, 0, -1));
        delete col;
    }
}

// The peaks of each result, one group per result with its mean, standard deviation and
// % RSD; faulted values in red.
GrpTable* PeakTable(int x, int y) {
    DefTable* def = TableDef("Peak table", "Peak results", CSize(7500, 1000));
    // The array behind an initializer list lives as long as the list it first initialised, so this
    // named one can be shared by three columns until the function returns.
    const std::initializer_list<Summary> stats = {{SumMean}, {SumStdDev}, {SumPctRSD}};
    AddColumns(*def, {Column(30566), Column(30567), Column(30641), Column(30623), Column(30624),
                      Column(30631, stats), Column(30632), Column(30637, stats), Column(30818, stats)});
    // Grouped by the result id, which is not shown.
    def->m_groupBy = 30566;
    // Hides the first column, which is the result id because 30566 stands first in the list above.
    // Another column put before it would be hidden in its place, while the id appeared in print.
    def->GetColDefs().GetAt(0)->m_hidden = 1;
    // The % amount with its mean, kept beside the columns.
    if (const std::unique_ptr<FieldCol> amount{Column(30819, {{SumMean}})}) {
        // The column is copied into the definition, and the unique_ptr then deletes the original.
        // When neither catalogue has the id, the definition keeps no extra column.
        def->m_extraCol = *amount;
        def->m_extraColPresent = 1;
    }
    return Place(new GrpTable(def), x, y);
}

// The amount of each component across the results, with its mean, standard deviation and
// % RSD under each component; a % RSD above 2 is faulted.
GrpTable* ComponentTable(int x, int y) {
    DefTable* def = TableDef("Component summary", "", CSize(7500, 1000));
    AddColumns(*def, {Column(30567)});
    // The table turns on its side here: the one ordinary column names the rows, and the amount
    // below is repeated for each component. The limit of 2.0 belongs to the % RSD, so neither the
    // mean nor the standard deviation can be faulted by it.
    def->m_compSummary = 1;
    def->m_compSumField.reset(Column(30818, {{SumMean}, {SumStdDev}, {SumPctRSD, 2.0}}));
    return Place(new GrpTable(def), x, y);
}

// The percent dissolved of each component per vessel and sampling time, with its mean,
// standard deviation and % RSD under each time.
GrpDissTable* DissolutionTable(int x, int y) {
    auto* def = TableDef<DefDissTable>("Dissolution table", "Dissolution", CSize(7500, 1000));
    def->m_dissField.reset(Column(30819, {{SumMean}, {SumStdDev}, {SumPctRSD}}));
    return Place(new GrpDissTable(def), x, y);
}

// The profiles of one plot per component and bath, a legend line per vessel; or, with
// `bathsTogether`, both baths in one plot of amounts with the claimed amounts.
GrpDissolutionPlot* DissolutionPlot(const char* title, int bathsTogether, int x, int y, CSize size) {
    auto* def = Def<DefDissolutionPlot>(title, size, 9);
    def->m_title = title;
    // The flag decides four settings together. With 1, both baths are drawn once in one plot, in
    // amounts and with the claimed amounts in the legend; with 0, the overlay is per plot and the
    // other y mode is used. They have to agree, since claimed amounts make sense beside amounts.
    def->m_overlay = bathsTogether ? DefDissolutionPlot::OverlayOnce : DefDissolutionPlot::OverlayEach;
    def->m_bathsTogether = bathsTogether;
    def->m_claimedLegend = bathsTogether;
    def->m_yMode = bathsTogether ? 0 : 1;
    def->m_finalPoint = 1;
    def->m_legendFields.Add(LegendField(FieldDef(0, FieldDef::Text, 8, "vial", "vessel", "Bath")));
    def->m_legendFields.Add(LegendField(FieldDef(0, FieldDef::Long, 0, "vial", "vessel_no", "vessel")));
    return Place(new GrpDissolutionPlot(def), x, y);
}

// The dissolution set's method with its bath tables: each component's claimed amount (a
// little above the most found) and limit point, bath A's last sampling its final
// point; each bath's settings and the times its vials were sampled at, and a line per bath.
// The set is pointed at it.
bool AddDissolutionSetMethod(int projectId) {
    SampleSetMethod method("Dissolution sample set");
    // Both are references into the method, so what is set through a and b is part of what Store
    // writes at the end.
    DissolutionBath& a = method.m_baths[SampleSetMethod::BathA];
    DissolutionBath& b = method.m_baths[SampleSetMethod::BathB];
    a.m_present = b.m_present = 1;
    a.m_finalPoint = 1;
    method.m_finalSpin = 1;
    a.m_medium = "0.1 N hydrochloric acid";
    b.m_medium = "Phosphate buffer pH 6.8";
    b.m_speed = 75;
    CString name;
    double most = 0.0;
    DbQuery components("SELECT p.name, max(p.amount) FROM peak p JOIN result r ON r.id = p.result_id "
                       "JOIN chromatogram c ON c.id = r.chrom_id JOIN injection i ON i.id = c.injection_id "
                       "JOIN vial v ON v.id = i.vial_id JOIN sampleset s ON s.id = v.sampleset_id "
                       "WHERE s.name = 'Dissolution' AND p.name <> '' AND p.amount IS NOT NULL "
                       "GROUP BY p.name ORDER BY p.name");
    components.Out(name).Out(most);
    for (bool ok = components.Run() && components.Next(); ok; ok = components.Next()) {
        // Five percent above the largest amount found, rounded to two decimals: 9.87 times 105 is
        // 1036.35, which rounds to 1036 and gives 10.36. Both baths claim the same amount and
        // differ in their limit points.
        const auto claimed = static_cast<float>(std::round(most * 105.0) / 100.0);
        a.m_rows.push_back({name, claimed, 30.0f, 80.0f});
        b.m_rows.push_back({name, claimed, 45.0f, 75.0f});
    }
    for (int bath = 0; bath < SampleSetMethod::BathCount; ++bath) {
        DissolutionBath& settings = method.m_baths[bath];
        // The letter selects the vials by their vessel column and also names the bath in the
        // sample set line, so it has to match what the vial rows hold.
        const CString letter(bath == 0 ? "A" : "B");
        double time = 0.0;
        DbQuery times("SELECT DISTINCT v.sampling_time FROM vial v JOIN sampleset s ON s.id = v.sampleset_id "
                      "WHERE s.name = 'Dissolution' AND v.vessel = :bath AND v.sampling_time IS NOT NULL "
                      "ORDER BY 1");
        times.In(":bath", letter).Out(time);
        for (bool ok = times.Run() && times.Next(); ok; ok = times.Next())
            settings.m_times.push_back(static_cast<float>(time));
        int first = 0, last = 0;
        // An aggregate without GROUP BY gives one row even when no vial matches, with a count of
        // 0. That is why the number of vessels is tested as well as Next: a bath without vials
        // gets no line, though its settings stay in the method. The count goes straight into the
        // bath's settings.
        DbQuery vials(
            "SELECT min(v.vial_no), max(v.vial_no), count(DISTINCT v.vessel_no) FROM vial v "
            "JOIN sampleset s ON s.id = v.sampleset_id WHERE s.name = 'Dissolution' AND v.vessel = :bath");
        vials.In(":bath", letter).Out(first).Out(last).Out(settings.m_vessels);
        if (!vials.Run() || !vials.Next() || settings.m_vessels == 0)
            continue;
        auto* line = new SampleSetLine;
        // One line covers the whole range of the bath's vials: a lowest number of 1 and a highest
        // of 36 give 1-36. It takes for granted that the numbers between belong to the same bath.
        line->m_vial = (std::to_string(first) + "-" + std::to_string(last)).c_str();
        line->m_function = "Inject samples";
        line->m_sampleName = "Tablet";
        line->m_volume = 10.0;
        line->m_runTime = 10.0;
        line->m_bath = letter;
        method.m_lines.Add(line);
    }
    method.m_textLines.Add("Paddles; vessels sampled through 10 um filters.");
    const int id = method.Store(projectId);
    DbQuery link("UPDATE sampleset SET samplesetmeth_id = :m WHERE name = 'Dissolution'");
    // The sample set is linked when the method has an id; after a failed store the update is
    // skipped and the result is false.
    return id != 0 && link.In(":m", id).Run();
}

// Header: the method's title and the run's date and user over a rule. Footer: a rule, the
// method's name and the page number. The first page carries the logo and the project.
void AddPageTemplates(RptMethod& m, const char* title) {
    // The y of a group is its distance from the lower edge of the group before it, and the first
    // counts from the top. The title takes 400 to 680, the date starts 40 lower at 720 and ends at
    // 920, and the user's y of -200, minus its own height, brings it back to 720 beside the date.
    // Changing the height of one block therefore moves all that follow.
    RptGrps& header = m.Groups(RptMethod::Header);
    header.Add(Text(title, 500, 400, CSize(7500, 280), 12, 1, FW_BOLD));
    header.Add(Info(DefInfo::Date, "Printed", 500, 40, CSize(3700, 200)));
    header.Add(Info(DefInfo::UserName, "By", 4300, -200, CSize(3700, 200), 2));
    header.Add(Rule(500, 30, 7500));

    RptGrps& footer = m.Groups(RptMethod::Footer);
    // The first footer group fixes the height on the page, 10150; the name and the page number
    // follow 20 below the rule and share one row through the -200.
    footer.Add(Rule(500, 10150, 7500));
    footer.Add(Info(DefInfo::MethodName, "Method", 500, 20, CSize(3700, 200)));
    footer.Add(Info(DefInfo::PageNumber, "Page", 4300, -200, CSize(3700, 200), 2));

    RptGrps& first = m.Groups(RptMethod::FirstHeader);
    // The frame holds the four lines of names and dates under the title, with room below them.
    first.Add(Frame(500, 400, CSize(7500, 1100)));
    // Steps back up into the frame, which covers 400 to 1500: -1000 puts the logo at 500, and -500
    // brings the title to the same height on its right. The two rows of details then take 890 to
    // 1090 and 1190 to 1390, which leaves 110 free above the frame's lower edge. The order of
    // these calls matters as much as their numbers.
    first.Add(Logo(650, -1000, CSize(1000, 500)));
    first.Add(Text(title, 1900, -500, CSize(6000, 380), 18, 0, FW_BOLD));
    first.Add(Info(DefInfo::Project, "Project", 1900, 10, CSize(3000, 200)));
    first.Add(Info(DefInfo::Date, "Printed", 4900, -200, CSize(3000, 200), 2));
    first.Add(Info(DefInfo::UserName, "Analyst", 1900, 100, CSize(3000, 200)));
    first.Add(Info(DefInfo::Time, "at", 4900, -200, CSize(3000, 200), 2));
}

// A table over a copy of the demo table look.
template <class D> D* TableLook(const char* name, const char* title, CSize size) {
    // Makes an object of class D and copies just its DefTable part from a table styled by
    // TableDef, so what D adds keeps the values of its constructor. Anything set on the DefTable
    // part before the assignment would be lost, so callers make their changes on the returned
    // definition. The styled table is freed at the end.
    std::unique_ptr<DefTable> look(TableDef(name, title, size));
    auto* def = new D(name);
    static_cast<DefTable&>(*def) = *look;
    return def;
}

// Like Column, but for a catalogue given by the caller and without summaries. It gives null for an
// id that the catalogue lacks, which AddColumns skips.
FieldCol* FieldColumn(const FieldDefs& fields, UINT id) {
    const FieldDef* field = fields.GetDef(id);
    return field ? new FieldCol(field) : nullptr;
}

// Calibration points of each LC curve, by level and amount, with the peak and sample they
// come from and the mean response of each level.
GrpLCCalPtTable* LCPointTable(int x, int y) {
    auto* lc = TableLook<DefLCCalPtTable>("LC calibration points", "LC calibration points", CSize(7500, 600));
    const FieldDefs& points = CalPointLC::GetFieldDefs();
    AddColumns(
        *lc, {FieldColumn(points, CalPointLC::FieldLevel), FieldColumn(points, CalPointLC::FieldAmount),
              FieldColumn(points, CalPointLC::FieldResponse), FieldColumn(points, CalPointLC::FieldExcluded),
              Column(30567), Column(30624), Column(30631, {{SumMean}, {SumPctRSD}})});
    // Ordered by level first, the field the table is grouped by, so that the points of one level
    // stand together and get a single mean; the amount orders the points within a level.
    for (UINT id : {UINT(CalPointLC::FieldLevel), UINT(CalPointLC::FieldAmount)})
        lc->m_orderBy.Add(new FieldOrder(points.GetDef(id)));
    lc->m_groupBy = CalPointLC::FieldLevel;
    return Place(new GrpLCCalPtTable(lc), x, y);
}

GrpLCCalAvgTable* LCAverageTable(int x, int y) {
    auto* def = TableLook<DefLCCalAvgTable>("LC calibration levels", "Level averages", CSize(7500, 600));
    const FieldDefs& avg = CalAvg::GetFieldDefs();
    // A level average belongs to no single peak or sample, so all the columns come from the
    // catalogue of averages and none from Column.
    AddColumns(*def, {FieldColumn(avg, CalAvg::FieldLevel), FieldColumn(avg, CalAvg::FieldAmount),
                      FieldColumn(avg, CalAvg::FieldResponse), FieldColumn(avg, CalAvg::FieldDeviation)});
    return Place(new GrpLCCalAvgTable(def), x, y);
}

// Each pattern match as its fields, the reference named by its chromatogram, then the time
// regions in which the sample leaves the pattern's limits.
void AddPatternTables(RptGrps& body) {
    auto* fields = Def<DefPatternResult>("Pattern match fields", CSize(7500, 2000), 9);
    fields->m_legendFields.Add(
        LegendField(FieldDef(0, FieldDef::Text, 64, "chromatogram", "name", "Chromatogram")));
    body.Add(Place(new GrpPatternResult(fields), 500, 200));
    auto* regions = TableLook<DefPatBadTimeTable>("Pattern match bad times", "Outside the pattern's limits",
                                                  CSize(7500, 600));
    // The table of bad times has a catalogue of its own; its field ids are looked up there and not
    // among the peak or result fields that Column searches.
    const FieldDefs& columns = PatMatchRegionResult::GetOutOfBoundsFieldDefs();
    using R = PatMatchRegionResult;
    AddColumns(*regions, {FieldColumn(columns, R::FieldRegion), FieldColumn(columns, R::FieldStart),
                          FieldColumn(columns, R::FieldEnd), FieldColumn(columns, R::FieldLimit),
                          FieldColumn(columns, R::FieldExtreme)});
    body.Add(Place(new GrpPatBadTimeTable(regions), 500, 200));
}

GrpGPCCalTable* GPCPointTable(int x, int y) {
    auto* def =
        TableLook<DefGPCCalTable>("GPC calibration points", "GPC calibration points", CSize(7500, 600));
    const FieldDefs& points = CalPointGPC::GetFieldDefs();
    AddColumns(*def,
               {FieldColumn(points, CalPointGPC::FieldRetVol), FieldColumn(points, CalPointGPC::FieldLogMw),
                FieldColumn(points, CalPointGPC::FieldVLY), FieldColumn(points, CalPointGPC::FieldExcluded),
                Column(30567)});
    // The points are ordered by retention volume alone; a GPC curve has no levels to group by.
    def->m_orderBy.Add(new FieldOrder(points.GetDef(CalPointGPC::FieldRetVol)));
    return Place(new GrpGPCCalTable(def), x, y);
}

// The title also serves as the definition's name. The count goes with the mode: 12 with SlicesN
// cuts the distribution into 12 slices, while SlicesMoments takes its slices from the moment
// averages and is passed 0.
GrpGPCDistTable* DistTable(const char* title, int mode, int count, int x, int y) {
    auto* def = TableLook<DefGPCDistTable>(title, title, CSize(7500, 600));
    def->m_sliceMode = mode;
    def->m_sliceCount = count;
    // Needs the Dist catalogue to be current already, for it is used directly, whereas Column
    // copes with a catalogue that is not set.
    const FieldDefs& slices = *Dist::m_fields.GetCurrent();
    AddColumns(*def, {FieldColumn(slices, Dist::FieldRetVol), FieldColumn(slices, Dist::FieldLogMw),
                      FieldColumn(slices, Dist::FieldMw), FieldColumn(slices, Dist::FieldHeight),
                      FieldColumn(slices, Dist::FieldDwdlogM), FieldColumn(slices, Dist::FieldCumPct)});
    return Place(new GrpGPCDistTable(def), x, y);
}

// A block of each result's chromatogram followed by its peak table, repeated per result.
GrpComposite* ChromatogramAndTable() {
    auto* def = Def<DefComposite>("Chromatogram and peaks", CSize(8000, 600));
    // The block is repeated in the order of the result id, the same field 30566 that PeakTable
    // groups by, so that a chromatogram and the table under it show the same result.
    FieldDef result(30566, FieldDef::Long, 0, "Result", "id", "Result");
    def->m_orderBy.Add(new FieldOrder(&result));
    auto* block = Place(new GrpComposite(def), 0, 100);
    block->AddChild(Chromatograms("Chromatogram", 0, 500, 100, CSize(7500, 3400)));
    block->AddChild(PeakTable(500, 150));
    return block;
}

// A listing group on a definition of its own name, its headings bold and dark blue.
template <class G, class D = DrawDef> G* Listing(const char* name, int x, int y, CSize size) {
    auto* def = Def<D>(name, size, 9);
    for (int font = 0; font < DrawDef::FontCount; ++font)
        def->SetFontColor(font, RGB(0, 0, 0));
    // Fonts 0, 1, 5 and 6 are the headings here; the loop before it first made all texts black, so
    // this one has to come second. Two of them, 0 and 5, are then raised from 9 to 11 points.
    for (int font : {0, 1, 5, 6}) {
        def->m_fonts[font].lfWeight = FW_BOLD;
        def->SetFontColor(font, RGB(0, 0, 0x80));
    }
    def->m_fonts[0].lfHeight = def->m_fonts[5].lfHeight = -11;
    return Place(new G(def), x, y);
}

// A vial listing; the molecular-weight, constant and moment sections only for GPC runs.
GrpVial* Vials(bool gpc) {
    GrpVial* group = Listing<GrpVial, DefVial>(gpc ? "GPC vials" : "Vials", 500, 100, CSize(7500, 3000));
    // The cast holds because the Listing call above built the group on a DefVial. The sections are
    // switched on the definition the group already uses.
    auto* def = static_cast<DefVial*>(group->Def());
    def->m_titleFormat = DT_LEFT | DT_WORDBREAK;
    for (int section : {DefVial::MolWeights, DefVial::Constants, DefVial::MomentsSection})
        def->m_sections[section] = gpc ? 1 : 0;
    return group;
}

// The samples behind the runs: the project's custom fields, then per result its chromatogram
// and peaks, and at the end where the samples came from: sample sets, vials, systems and the
// injections' error logs.
std::unique_ptr<RptMethod> SampleReport() {
    // Returned as a unique_ptr, so the method stays at one address while body, a reference into
    // it, is being filled. The groups print in the order they are added, and the page break parts
    // the results from the listings of their origin.
    auto m = std::make_unique<RptMethod>("Sample report");
    AddPageTemplates(*m, "Sample report");
    RptGrps& body = m->Groups(RptMethod::Body);
    body.Add(Info(DefInfo::CustomFields, "", 500, 200, CSize(7500, 1200)));
    body.Add(ChromatogramAndTable());
    body.Add(new GrpPage(Def<DefPage>("Page break", CSize(0, 0))));
    body.Add(Listing<GrpSampleSet>("Sample sets", 500, 100, CSize(7500, 2000)));
    body.Add(Vials(false));
    body.Add(Listing<GrpSysInfo>("Systems", 500, 100, CSize(7500, 3000)));
    body.Add(Listing<GrpErrorLog>("Error logs", 500, 100, CSize(7500, 2000)));
    return m;
}

// The points of each library spectrum every 20 nm (mass spectra: every stored line).
GrpSpectraTable* SpectrumPointTable(int x, int y) {
    auto* def = TableLook<DefSpectraTable>("Spectrum points", "Spectrum points", CSize(3700, 600));
    def->m_interval = 20.0;
    return Place(new GrpSpectraTable(def), x, y);
}

// A listing: the object heading in 12 points bold, section headings in 10 points bold,
// settings and texts in 9 points.
// The listings' small tables: titles in the listing's heading font, tinted headings.
void SetListingTableLook(DefTable& def) {
    // Copies fonts 0 and 1 as they are at this moment, so it has to run after ListingDef or any
    // other change to the heading fonts; a change made later does not reach the copies.
    def.m_fonts[5] = def.m_fonts[0];
    def.m_fonts[6] = def.m_fonts[1];
    def.m_titleFormat = DT_LEFT | DT_WORDBREAK;
    def.m_fonts[DefTable::FontTitle] = def.m_fonts[1];
    def.m_sysHeadColor = 0;
    def.m_headColor = RGB(228, 232, 240);
}

template <class D> D* ListingDef(const char* name, CSize size) {
    D* def = Def<D>(name, size, 9);
    for (COLORREF& color : def->m_fontColors)
        color = RGB(0, 0, 0);
    // Def has set all fonts to 9 points and normal weight, which the settings and texts keep; only
    // the two heading fonts are changed.
    def->m_fonts[0].lfHeight = -12;
    def->m_fonts[0].lfWeight = FW_BOLD;
    def->m_fonts[1].lfHeight = -10;
    def->m_fonts[1].lfWeight = FW_BOLD;
    return def;
}

// The diode-array spectrum of each run at 5 and 12 minutes, every 20 nm.
GrpExtractTable* ExtractTable(int x, int y) {
    auto* def = TableLook<DefExtractTable>("Extracted spectra", "Extracted spectrum", CSize(3700, 600));
    // One entry per time, made on the heap and handed to the definition's list. The 20 set as its
    // parameter is the step in nm, and the 0 for m_useMS keeps the entry to the diode-array data.
    for (double time : {5.0, 12.0}) {
        auto* entry = new SpectExtract(time);
        entry->m_param = 20.0;
        entry->m_useMS = 0;
        def->m_extracts.Add(entry);
    }
    return Place(new GrpExtractTable(def), x, y);
}

// Leaves the extracts empty: the caller adds bands or spectra to the definition, without which the
// plot has nothing to take from the runs.
GrpExtractPlot* ExtractPlot(const char* title, int overlay, int x, int y, CSize size) {
    auto* def = Def<DefExtractPlot>(title, size, 9);
    def->m_title = title;
    def->m_overlay = overlay;
    def->m_legendSide = 0;
    def->m_legendFields.Add(LegendField(FieldDef(0, FieldDef::Text, 64, "vial", "sample_name", "Sample")));
    return Place(new GrpExtractPlot(def), x, y);
}

// Stores the method as a report under its own name, so the name given to an RptMethod when it is
// made is the one it is found by. Turns the id that comes back into success or failure.
bool Store(const RptMethod& method, int projectId) {
    return MethodStore::Store(method, method.m_name, Method::Report, projectId) != 0;
}

// Chromatograms over a band, spectra at a time and dark spectra of the diode-array and LC/MS
// runs, and their spectra as tables.
bool AddExtractReport(int projectId) {
    RptMethod extract("Extract report");
    AddPageTemplates(extract, "Extracted spectra");
    RptGrps& extractBody = extract.Groups(RptMethod::Body);
    GrpExtractPlot* bands = ExtractPlot("Absorbance at 254 nm, 20 nm wide", 1, 500, 200, CSize(7500, 3400));
    // The mean over 244 to 264, which is 254 with 10 on either side, as the plot's title says; the
    // title does not follow when the band is changed.
    auto* band = new ChromExtract(Derived2DFrom3D::OpMean, 244.0, 264.0);
    band->m_useMS = 0;
    static_cast<DefExtractPlot*>(bands->Def())->m_chromExtracts.Add(band);
    extractBody.Add(bands);
    // Each run's spectrum at 12 minutes (the mass spectrometer lags the diode array by 3 s),
    // and the dark spectrum of each diode-array run.
    GrpExtractPlot* spectra = ExtractPlot("Extracted spectrum", 0, 500, 100, CSize(3700, 2800));
    auto* spectraDef = static_cast<DefExtractPlot*>(spectra->Def());
    // The second argument is a tolerance in minutes: 0.05 is 3 seconds, just the lag of the mass
    // spectrometer, so one entry finds the spectra of both detectors. A smaller value would miss
    // one of them.
    spectraDef->m_spectExtracts.Add(new SpectExtract(12.0, 0.05));
    spectraDef->m_darkSpectrum = 1;
    extractBody.Add(spectra);
    extractBody.Add(ExtractTable(500, 200));
    return Store(extract, projectId);
}

// The templates a new report method starts from: the runs one by one, the runs together, and pages with
// their headers and footers alone.
bool AddWizardTemplates(int projectId) {
    RptMethod individual("Wizard Individual");
    AddPageTemplates(individual, "Report");
    individual.Groups(RptMethod::Body).Add(Chromatograms("Chromatogram", 0, 500, 200, CSize(7500, 4200)));
    individual.Groups(RptMethod::Body).Add(PeakTable(500, 200));
    RptMethod summary("Wizard Summary All");
    AddPageTemplates(summary, "Summary report");
    summary.Groups(RptMethod::Body).Add(Chromatograms("Overlay of the runs", 1, 500, 200, CSize(7500, 6000)));
    summary.Groups(RptMethod::Body).Add(ComponentTable(500, 300));
    RptMethod blank("Wizard Blank");
    AddPageTemplates(blank, "Report");
    // The three are stored in turn, and a failure ends the chain there: if the first cannot be
    // stored, the other two are not tried.
    return Store(individual, projectId) && Store(summary, projectId) && Store(blank, projectId);
}

} // namespace

// Builds, fills and stores one method after another, each complete before its Store call, since
// what is added later is not written. The results are gathered in stored, and nothing is undone
// here after a failure, so false can leave some of the methods in place. To add a report, follow
// the same pattern: templates, body, store.
bool AddDemoReportMethods(int projectId) {
    RptMethod results("Chromatogram report");
    AddPageTemplates(results, "Chromatogram report");
    RptGrps& body = results.Groups(RptMethod::Body);
    // A text group breaks its lines where the text does: the introduction holds two.
    body.Add(
        Text("The chromatograms of the selected runs, each with its integrated peaks, their peak tables\n"
             "and a summary of the components across the runs, and all of them overlaid at the end.",
             500, 200, CSize(7500, 450)));
    body.Add(Chromatograms("Chromatogram", 0, 500, 100, CSize(7500, 4200)));
    body.Add(PeakTable(500, 200));
    body.Add(ComponentTable(500, 300));
    // A group of size 0 by 0 that starts a new page, so that the overlay, 6000 high, does not have
    // to fit under the tables.
    auto* pageBreak = Def<DefPage>("Page break", CSize(0, 0));
    body.Add(new GrpPage(pageBreak));
    body.Add(Chromatograms("Overlay of the runs", 1, 500, 100, CSize(7500, 6000)));
    bool stored = Store(results, projectId);

    RptMethod overlay("Overlay report");
    AddPageTemplates(overlay, "Overlay report");
    overlay.Groups(RptMethod::Body).Add(Chromatograms("Overlay of the runs", 1, 500, 200, CSize(7500, 8000)));
    // Store stands to the left of && so that it runs even after an earlier failure. With the
    // operands swapped, the first failure would skip all the reports after it.
    stored = Store(overlay, projectId) && stored;

    RptMethod spectra("Spectra report");
    AddPageTemplates(spectra, "Library spectra");
    RptGrps& spectraBody = spectra.Groups(RptMethod::Body);
    spectraBody.Add(Spectra("Library spectra overlaid", 1, 500, 200, CSize(7500, 5000)));
    // At 3700 wide, half the body less a gap, two of these plots fit side by side, where the
    // overlay before it takes the full 7500.
    spectraBody.Add(Spectra("Spectrum", 0, 500, 100, CSize(3700, 2600)));
    spectraBody.Add(SpectrumPointTable(500, 200));
    stored = Store(spectra, projectId) && stored;

    stored = AddExtractReport(projectId) && stored;

    RptMethod suitability("Suitability report");
    AddPageTemplates(suitability, "System suitability");
    RptGrps& suitabilityBody = suitability.Groups(RptMethod::Body);
    suitabilityBody.Add(
        RsdPlot<GrpSSOverallRSD, DefSSOverallRSD>("Overall %RSD", 500, 200, CSize(7500, 3400)));
    suitabilityBody.Add(
        RsdPlot<GrpSSRSDPlot, DefSSRSDPlot>("%RSD of the replicates", 500, 100, CSize(3700, 2800)));
    stored = Store(suitability, projectId) && stored;

    RptMethod summary("Suitability summary report");
    AddPageTemplates(summary, "System suitability summary");
    RptGrps& summaryBody = summary.Groups(RptMethod::Body);
    summaryBody.Add(
        SumPlot("Peak area per injection", 0, DefSSSumPlot::MeanLine, 500, 200, CSize(7500, 3600)));
    summaryBody.Add(SumPlot("Trend of the peak area", 1, DefSSSumPlot::FitLine, 500, 200, CSize(7500, 3600)));
    // The processing method is added just when the report itself was stored, but regardless of
    // earlier failures. It supplies the limits that the two plots draw, by way of the results it
    // is linked to.
    stored = Store(summary, projectId) && AddSuitabilityProcMethod(projectId) && stored;

    RptMethod peaks("Suitability peak report");
    AddPageTemplates(peaks, "System suitability peaks");
    peaks.Groups(RptMethod::Body).Add(PeakPlot("Peak and tangents", 500, 200, CSize(3700, 2800)));
    stored = Store(peaks, projectId) && stored;

    RptMethod calibration("Calibration report");
    AddPageTemplates(calibration, "Calibration curves");
    RptGrps& calibrationBody = calibration.Groups(RptMethod::Body);
    // The full-width plot overlays all LC curves, and the half-width plots after it show one curve
    // each. The viscosity law goes through the GPC group with another definition.
    calibrationBody.Add(
        CalPlot<GrpLCCalPlot, DefLCCalPlot>("LC calibration curves", 2, 500, 200, CSize(7500, 3600)));
    calibrationBody.Add(
        CalPlot<GrpLCCalPlot, DefLCCalPlot>("LC calibration", 0, 500, 100, CSize(3700, 2600)));
    calibrationBody.Add(
        CalPlot<GrpGPCCalPlot, DefGPCCalPlot>("GPC calibration", 0, 500, 100, CSize(3700, 2600)));
    calibrationBody.Add(
        CalPlot<GrpGPCCalPlot, DefGPCViscCalPlot>("Viscosity law", 0, 500, 100, CSize(3700, 2600)));
    stored = Store(calibration, projectId) && stored;

    RptMethod calTables("Calibration tables");
    AddPageTemplates(calTables, "Calibration and distribution tables");
    RptGrps& calTablesBody = calTables.Groups(RptMethod::Body);
    calTablesBody.Add(LCPointTable(500, 200));
    calTablesBody.Add(LCAverageTable(500, 200));
    calTablesBody.Add(GPCPointTable(500, 200));
    // The same table is made twice with different slicing: once at the moment averages, where no
    // count is needed, and once cut into 12 slices.
    calTablesBody.Add(
        DistTable("Distribution at the moment averages", DefGPCDistTable::SlicesMoments, 0, 500, 200));
    calTablesBody.Add(DistTable("Distribution in 12 slices", DefGPCDistTable::SlicesN, 12, 500, 200));
    stored = Store(calTables, projectId) && stored;

    RptMethod distributions("Distribution report");
    AddPageTemplates(distributions, "Molecular-weight distributions");
    RptGrps& distributionsBody = distributions.Groups(RptMethod::Body);
    distributionsBody.Add(DistPlot("Distributions overlaid", 1, 500, 200, CSize(7500, 4200)));
    distributionsBody.Add(DistPlot("Molecular-weight distribution", 0, 500, 100, CSize(7500, 3400)));
    stored = Store(distributions, projectId) && stored;

    RptMethod diodeArray("Diode-array report");
    AddPageTemplates(diodeArray, "Diode-array and LC/MS runs");
    RptGrps& diodeArrayBody = diodeArray.Groups(RptMethod::Body);
    diodeArrayBody.Add(Map<Grp3D, Def3D>("3-D view", 500, 200, CSize(7500, 4200)));
    diodeArrayBody.Add(Map<GrpContour, DefContour>("Contour map", 500, 100, CSize(7500, 4200)));
    diodeArrayBody.Add(Purity("Peak purity", 2, 500, 100, CSize(7500, 3000)));
    // The dissolution report is built and stored while the diode-array report is still open: that
    // one gets its library match plot further down and is stored after it. Storing it here would
    // leave the plot out.
    RptMethod dissolution("Dissolution report");
    AddPageTemplates(dissolution, "Dissolution");
    RptGrps& dissolutionBody = dissolution.Groups(RptMethod::Body);
    dissolutionBody.Add(DissolutionTable(500, 200));
    dissolutionBody.Add(DissolutionPlot("Dissolution profiles", 0, 500, 300, CSize(7500, 3600)));
    dissolutionBody.Add(DissolutionPlot("Both baths", 1, 500, 300, CSize(7500, 3600)));
    // As with the suitability summary, the helper runs when the report is stored. It gives the
    // sample set a method with the claimed amounts that the second plot refers to.
    stored = Store(dissolution, projectId) && AddDissolutionSetMethod(projectId) && stored;

    auto* match = Def<DefMatchPlot>("Library match", CSize(7500, 3600), 9);
    match->m_title = "Library match";
    // The hits share one plot: their structures would stand on one another.
    match->m_showStructure = 0;
    // Clears the same five switches as PeakPlot and leaves type 2 on, so unnamed peaks get no
    // library match here.
    for (int type : {1, 3, 4, 5, 6})
        match->m_peakFilter.typeSwitches[type - 1] = 0; // named peaks only
    match->m_legendFields.Add(LegendField(FieldDef(0, FieldDef::Text, 64, "peak", "name", "Peak")));
    diodeArrayBody.Add(Place(new GrpMatchPlot(match), 500, 100));
    stored = Store(diodeArray, projectId) && stored;

    // The method that SampleReport returns lives until the end of this statement, long enough for
    // Store to read it.
    stored = Store(*SampleReport(), projectId) && stored;

    RptMethod gpcSamples("GPC sample report");
    AddPageTemplates(gpcSamples, "GPC samples");
    gpcSamples.Groups(RptMethod::Body).Add(Vials(true));
    gpcSamples.Groups(RptMethod::Body).Add(Listing<GrpSysInfo>("Systems", 500, 100, CSize(7500, 3000)));
    stored = Store(gpcSamples, projectId) && stored;

    RptMethod index("Spectrum index report");
    AddPageTemplates(index, "Spectrum index");
    RptGrps& indexBody = index.Groups(RptMethod::Body);
    indexBody.Add(SpecIndex("Spectrum index of the run", 0, 1, 500, 200, CSize(7500, 5200)));
    // Window mode 2 with two peaks a plot, against mode 0 with one in the group above; the mode
    // also changes the placement in SpecIndex.
    indexBody.Add(SpecIndex("Spectrum index, two peaks a plot", 2, 2, 500, 100, CSize(7500, 4200)));
    stored = Store(index, projectId) && stored;

    RptMethod pattern("Pattern match report");
    AddPageTemplates(pattern, "Pattern match");
    auto* patternDef = Def<DefPatternPlot>("Pattern match", CSize(7500, 5600), 9);
    patternDef->m_title = "Pattern match of the sample";
    patternDef->m_legendFields.Add(LegendField(FieldDef(0, FieldDef::Text, 64, "result", "name", "Result")));
    pattern.Groups(RptMethod::Body).Add(Place(new GrpPatternPlot(patternDef), 500, 200));
    stored = Store(pattern, projectId) && stored;

    RptMethod patternTables("Pattern match tables");
    AddPageTemplates(patternTables, "Pattern match results");
    AddPatternTables(patternTables.Groups(RptMethod::Body));
    stored = Store(patternTables, projectId) && stored;

    RptMethod triple("Triple plot report");
    AddPageTemplates(triple, "Peak spectra and library hits");
    auto* tripleDef = Def<DefTriplePlot>("Triple plot", CSize(7500, 6800), 9);
    tripleDef->m_title = "Peak spectrum, library hits and differences";
    // The same filter as in the library match, set again because each definition has switches of
    // its own.
    for (int type : {1, 3, 4, 5, 6})
        tripleDef->m_peakFilter.typeSwitches[type - 1] = 0; // named peaks only
    tripleDef->m_legendFields.Add(LegendField(FieldDef(0, FieldDef::Text, 64, "peak", "name", "Peak")));
    triple.Groups(RptMethod::Body).Add(Place(new GrpTriplePlot(tripleDef), 500, 200));
    stored = Store(triple, projectId) && stored;

    // Run on method ids, it lists the stored methods among them, each kind by its group.
    RptMethod methods("Methods report");
    AddPageTemplates(methods, "Methods");
    RptGrps& methodsBody = methods.Groups(RptMethod::Body);
    methodsBody.Add(
        Place(new GrpRptMth(ListingDef<DefRptMth>("Report methods", CSize(7500, 3000))), 500, 200));
    methodsBody.Add(
        Place(new GrpExportMth(ListingDef<DefExportMth>("Export methods", CSize(7500, 2000))), 500, 100));
    auto* instruments = ListingDef<DefInstMth>("Instrument methods", CSize(7500, 3000));
    methodsBody.Add(Place(new GrpInstMth(instruments), 500, 100));
    auto* sets = ListingDef<DefMthSet>("Method sets", CSize(7500, 3000));
    auto* processing = ListingDef<DefProcMth>("Processing methods", CSize(7500, 3000));
    // The casts give the braced list a single type, so one loop can style three classes of
    // definition. It has to come after ListingDef, whose heading fonts it copies.
    for (DefTable* def : {static_cast<DefTable*>(instruments), static_cast<DefTable*>(sets),
                          static_cast<DefTable*>(processing)})
        SetListingTableLook(*def);
    methodsBody.Add(Place(new GrpMthSet(sets), 500, 100));
    methodsBody.Add(Place(new GrpProcMth(processing), 500, 100));
    stored = Store(methods, projectId) && stored;

    // Run on sample sets, it lists the method each ran with that set's vials.
    RptMethod setMethods("Sample set method report");
    AddPageTemplates(setMethods, "Sample set methods");
    auto* setMethodsDef = ListingDef<DefSampleSetMth>("Sample set methods", CSize(7500, 3000));
    SetListingTableLook(*setMethodsDef);
    setMethods.Groups(RptMethod::Body).Add(Place(new GrpSampleSetMth(setMethodsDef), 500, 200));
    stored = Store(setMethods, projectId) && stored;
    // Plates, templates and listed methods are stored last, each by a function that gives one
    // result for all it stores. They are called even when a report failed, and the returned value
    // is true when everything succeeded.
    stored = AddDemoPlates(projectId) && stored;
    stored = AddWizardTemplates(projectId) && stored;
    return AddDemoListedMethods(projectId) && stored;
}

} // namespace zvr::host
