// The factory's field trees: a folder per database class with the fields reports may show,
// the summary functions, the class masks of the legend and order-by pages, and the walk
// over a whole tree.
#include "platform/datamodel/definitions/DefCompStatus.h"
#include "platform/datamodel/definitions/DefComposite.h"
#include "platform/datamodel/definitions/DefField.h"
#include "platform/datamodel/definitions/DefListings.h"
#include "platform/datamodel/definitions/plots/Def3D.h"
#include "platform/datamodel/definitions/plots/DefCalPlot.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/definitions/plots/DefContour.h"
#include "platform/datamodel/definitions/plots/DefDissolutionPlot.h"
#include "platform/datamodel/definitions/plots/DefGPCDistPlot.h"
#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/datamodel/definitions/plots/DefPatternChrom.h"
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
#include "platform/datamodel/methods/Method.h"
#include "platform/framework/database/ProjectContext.h"
#include "platform/framework/fields/EnumDefs.h"
#include "platform/framework/fields/FieldCatalog.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/FieldSum.h"
#include "platform/framework/fields/SumDef.h"
#include "platform/mfc/dialogs/CTreeCtrl.h"
#include "platform/mfc/dialogs/CtrlWnd.h"
#include "report/engine/ExactClass.h"
#include "report/engine/PgFactory.h"

#include <cfloat>
#include <cstring>
#include <strings.h>

namespace {

// Who may see a database class's folder besides its mask bit.
enum Gate { Anyone, ReportOf1Or26, ReportOf1 };

// One folder of the field tree. The row's position in kNodes is also its bit in a class mask,
// which the row itself does not show.
struct FieldNode {
    const char* table;
    int dbClass; // also the picture of the folder and its fields
    UINT label;
    Gate gate;
    // Tested against the current project by Shown, after the mask and the gate have passed.
    int option; // the project option the folder needs; 0 none
};

// The index of a row is its mask bit, from SampleSet at 0 to Distribution at 24. A row inserted in
// the middle would shift the meaning of every mask behind it, kFieldsMask of the definition tree
// included; a row at the end leaves the existing bits alone. The order is also that of the folders
// on screen.
const FieldNode kNodes[] = {
    {"SampleSet", 15, 4614, ReportOf1Or26, 0},
    {"Vial", 14, 4342, ReportOf1Or26, 0},
    {"ChromSysConfig", 81, 16069, ReportOf1Or26, 0},
    {"Injection", 65, 4341, ReportOf1Or26, 0},
    {"Chromatogram", 1, 4340, ReportOf1Or26, 0},
    {"Result", 63, 4339, ReportOf1Or26, 0},
    {"ResultSet", 64, 4627, ReportOf1Or26, 0},
    {"Peak", 57, 4338, Anyone, 0},
    {"PeakPDA", 58, 4343, Anyone, ProjectBase::PhotodiodeArray},
    {"PeakMS", 59, 4344, Anyone, ProjectBase::MassSpectra},
    {"PeakGPC", 60, 4345, Anyone, ProjectBase::SizeExclusion},
    {"PeakGPCV", 61, 4346, Anyone, ProjectBase::MultiDetectorSizeExclusion},
    {"SuitPeak", 62, 4347, Anyone, ProjectBase::Suitability},
    {"Calib", 71, 4628, ReportOf1Or26, 0},
    {"CalCurve", 3, 4348, ReportOf1Or26, 0},
    {"ViewFilter", 66, 4350, ReportOf1, 0},
    {"Method", 67, 4351, ReportOf1, 0},
    {"Zelvar.Library", 68, 4352, ReportOf1, 0},
    {"Zelvar.UVLibSpectrum", 69, 4353, ReportOf1, ProjectBase::PhotodiodeArray},
    {"Zelvar.MSULibSpectrum", 70, 4354, ReportOf1, ProjectBase::MassSpectra},
    {"FieldCustom", 46, 4615, ReportOf1, 0},
    {"Region", 83, 16077, ReportOf1, ProjectBase::PatternMatch},
    {"SignOff", 87, 16087, ReportOf1, 0},
    {"AuditTrail", 92, 17123, ReportOf1, 0},
    {"Distribution", 93, 17124, ReportOf1, 0},
};

// All three conditions must hold: mask bit, gate and option. A dbClass of 26 passes ReportOf1Or26
// but not ReportOf1; with a class other than 1 and 26 only the Anyone rows remain, which are bits
// 7 to 12, Peak to SuitPeak.
bool Shown(const FieldNode& node, int bit, int classMask, int dbClass, const ProjectBase* project) {
    if (!(classMask & (1 << bit)))
        return false;
    if ((node.gate == ReportOf1Or26 && dbClass != 1 && dbClass != 26) ||
        (node.gate == ReportOf1 && dbClass != 1))
        return false;
    // No project: no options.
    return node.option == 0 || (project && project->HasOption(node.option));
}

// The field types of which no value can be made: ids, texts, enumerations, times and dates.
bool IsSkippedType(int type) {
    // Applied only when the caller of PopulateFieldTree passes a nonzero skipTypes; saved
    // definitions are not tested against it.
    return type == FieldDef::Id || type == FieldDef::Text || type == FieldDef::Enumeration ||
           type == FieldDef::DateTime || type == FieldDef::String || type == FieldDef::Date;
}

// Makes a new object for each tree item, of the type the caller asked for. The classes are
// compared exactly, so a new item class needs its own branch here or its items become plain field
// definitions.
CObject* MakeItem(const CRuntimeClass* itemClass, const FieldDef& field, int dbClass) {
    if (itemClass == RUNTIME_CLASS(FieldCol))
        return new FieldCol(&field, dbClass);
    if (itemClass == RUNTIME_CLASS(FieldOrder))
        return new FieldOrder(&field, dbClass);
    if (itemClass == RUNTIME_CLASS(FieldSum))
        return new FieldSum(&field, dbClass);
    if (itemClass == RUNTIME_CLASS(DefField))
        return new DefField(field);
    // Any other class, FieldDef among them, ends here and gets a copy of the catalogue's field
    // without the dbClass.
    return field.Clone();
}

// The blank field definition a folder of field definitions carries for its table.
DefField* FolderDef(const FieldNode& node, const CString& label) {
    FieldDef blank(0, 0, 0, node.table, "", label);
    // The lower bound is -DBL_MAX because DBL_MIN is the smallest positive normal double, not the
    // most negative one. Together the bounds admit every finite value.
    blank.SetRange(-DBL_MAX, DBL_MAX);
    return new DefField(blank);
}

// The pointer is stored as a CObject*, so code that reads the item data should cast it back to
// CObject* first and go on to the concrete type from there.
HTREEITEM Insert(CTreeCtrl& tree, LPCTSTR text, int image, CObject* data, HTREEITEM parent) {
    return tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, text, image, image, 0, 0,
                           (LPARAM)data, parent, TVI_LAST);
}

// Whether a field of the catalogue belongs to a folder: the catalogue names tables as the database
// does, in lower case and without the system schema that holds the libraries' tables.
bool InTable(const CString& fieldTable, const char* folderTable) {
    // For the Library row both the name with its schema and plain "library" match, in any case. A
    // row without a dot has bare equal to folderTable, and the second comparison merely repeats
    // the first.
    const char* dot = std::strchr(folderTable, '.');
    const char* bare = dot ? dot + 1 : folderTable;
    return strcasecmp(fieldTable, folderTable) == 0 || strcasecmp(fieldTable, bare) == 0;
}

// Gives 0 for an object of neither type and for a DefField without a field. The caller ignores a
// selectId of 0, so such items are never picked by accident.
UINT FieldIdOf(const CObject* item) {
    if (const auto* field = dynamic_cast<const FieldDef*>(item))
        return field->GetId();
    if (const auto* def = dynamic_cast<const DefField*>(item))
        return def->m_field ? def->m_field->GetId() : 0;
    return 0;
}

} // namespace

// Adds under parent one folder for each row of kNodes that Shown admits, with the catalogue's
// fields and then the matching definitions from custom. Definitions that find a folder leave
// custom for the tree; those whose folder is hidden, or that are not fields, stay with the caller.
// Both custom and progress may be null.
void PgFactory::PopulateFieldTree(CTreeCtrl& tree, const CRuntimeClass* itemClass, int dbClass,
                                  HTREEITEM parent, CProgressCtrl* progress, UINT selectId, DrawDefs* custom,
                                  int skipTypes, int classMask, int nameStyle) {
    FieldDefs fields;
    // The catalogue is read once, and each folder then picks its own fields out of the whole list.
    FieldCatalog::LoadViewable(SqlConnection::Current(), dbClass, fields);
    const ProjectContext* project = ProjectContext::Current();
    HTREEITEM selected = nullptr;
    // A later match replaces an earlier one. As saved definitions follow the catalogue's fields
    // within a folder, a saved definition of the wanted field wins over the plain field.
    const auto remember = [&selected, selectId](HTREEITEM item, const CObject* object) {
        if (selectId != 0 && FieldIdOf(object) == selectId)
            selected = item;
    };
    for (int bit = 0; bit < static_cast<int>(std::size(kNodes)); ++bit) {
        const FieldNode& node = kNodes[bit];
        // Counted before the test, so a call makes one step per row of kNodes however many folders
        // appear.
        if (progress)
            progress->OffsetPos(1);
        if (!Shown(node, bit, classMask, dbClass, project))
            continue;
        CString label;
        label.LoadString(node.label);
        // Only trees of DefField items give their folders data. In the others a folder's data is
        // null, which tells it from a field.
        CObject* folderData = itemClass == RUNTIME_CLASS(DefField) ? FolderDef(node, label) : nullptr;
        // The folder goes in before its fields are looked up, so it appears even when it ends up
        // empty.
        const HTREEITEM folder = Insert(tree, label, node.dbClass, folderData, parent);
        for (int i = 0; i < fields.GetSize(); ++i) {
            const FieldDef& field = *fields.GetAt(i);
            if (!InTable(field.GetTable(), node.table) || (skipTypes && IsSkippedType(field.Type())))
                continue;
            CString name;
            field.GetName(name, nameStyle);
            CObject* item = MakeItem(itemClass, field, node.dbClass);
            remember(Insert(tree, name, node.dbClass, item, folder), item);
        }
        // As the list shrinks with each definition taken, i advances only past those that stay. A
        // null custom ends the loop at once.
        for (int i = 0; custom && i < custom->GetSize();) {
            auto* def = dynamic_cast<DefField*>(custom->GetAt(i));
            if (!def || !def->m_field || !InTable(def->m_field->GetTable(), node.table)) {
                ++i;
                continue;
            }
            remember(Insert(tree, def->m_name, node.dbClass, def, folder), def);
            custom->RemoveAt(i); // the tree holds it now
        }
        // Sorting mixes the saved definitions among the catalogue's fields by name; the folders
        // themselves keep the order of kNodes.
        tree.SortChildren(folder);
    }
    // Done last, when all folders are filled and sorted. Without a match the tree's selection is
    // left as it was.
    if (selected)
        tree.SelectItem(selected);
}

namespace {

// The type is the index into the list, which has no 77: type 4 gives 76 and type 5 gives 78. A
// type outside 0 to 7 gets picture 0.
int SumFunctionImage(int type) {
    static const int kImages[] = {72, 73, 74, 75, 76, 78, 79, 80};
    return type >= 0 && type < static_cast<int>(std::size(kImages)) ? kImages[type] : 0;
}

} // namespace

// Adds the functions at the root in the order of the enumeration, unsorted. The entry's value
// picks the picture and also goes into the new SumDef that the item carries.
void PgFactory::PopulateSumFunctions(CTreeCtrl& tree, const EnumDefs& functions) {
    for (int i = 0; i < functions.GetSize(); ++i) {
        const EnumDef& entry = functions.GetAt(i);
        Insert(tree, entry.m_text, SumFunctionImage(entry.m_value), new SumDef(entry.m_value), TVI_ROOT);
    }
}

namespace {

// Pairs a definition class with a mask whose bits number the rows of kNodes.
struct MaskRow {
    const CRuntimeClass* cls;
    int mask;
};

// Read against kNodes, 0x7FFF is rows 0 to 14, SampleSet to CalCurve; 0x6000 is rows 13 and 14,
// Calib and CalCurve; 0x1F is rows 0 to 4, up to Chromatogram; and 0xE0000 is rows 17 to 19, the
// three library tables.
const MaskRow kLegendMasks[] = {
    {RUNTIME_CLASS(DefChrom), 0x7FFF},
    {RUNTIME_CLASS(DefPatternChrom), 0x7FFF},
    {RUNTIME_CLASS(DefPatternPlot), 0x7FFF},
    {RUNTIME_CLASS(DefMatchPlot), 0x7FFF},
    {RUNTIME_CLASS(DefPurity), 0x7FFF},
    {RUNTIME_CLASS(DefSpecIndex), 0x7FFF},
    {RUNTIME_CLASS(DefTriplePlot), 0x7FFF},
    {RUNTIME_CLASS(DefSSPeakPlot), 0x7FFF},
    {RUNTIME_CLASS(DefSSSumPlot), 0x7FFF},
    {RUNTIME_CLASS(DefSSRSDPlot), 0x7FFF},
    {RUNTIME_CLASS(DefSSOverallRSD), 0x7FFF},
    {RUNTIME_CLASS(DefDissolutionPlot), 0x7FFF},
    {RUNTIME_CLASS(DefLCCalPlot), 0x6000},
    {RUNTIME_CLASS(DefGPCCalPlot), 0x6000},
    {RUNTIME_CLASS(DefGPCViscCalPlot), 0x6000},
    {RUNTIME_CLASS(DefPatternResult), 0x1F},
    {RUNTIME_CLASS(Def3D), 0x1F},
    {RUNTIME_CLASS(DefContour), 0x1F},
    {RUNTIME_CLASS(DefExtractPlot), 0x1F},
    {RUNTIME_CLASS(DefSpectraPlot), 0xE0000},
    {RUNTIME_CLASS(DefGPCDistPlot), 0x1FFF},
    {RUNTIME_CLASS(DefGPCGenDistPlot), 0x1FFF},
    {RUNTIME_CLASS(DefGPCVLawPlot), 0x3FFF},
    {RUNTIME_CLASS(DefGPCLSConformPlot), 0x3FFF},
    {RUNTIME_CLASS(DefGPCLSRayPlot), 0x3FFF},
    {RUNTIME_CLASS(ExportMeth), 0x7F},
    {RUNTIME_CLASS(DefDissTable), 0x7F},
};

// These masks often have gaps. 0x2045 is bits 0, 2, 6 and 13: SampleSet, ChromSysConfig, ResultSet
// and Calib. 0x10000 is bit 16, Method alone. 0x6FBFFF covers bits 0 to 22 except 14 and 20, so
// DefTable gets neither CalCurve nor FieldCustom.
const MaskRow kOrderByMasks[] = {
    {RUNTIME_CLASS(DefChrom), 0x7F},
    {RUNTIME_CLASS(DefPatternPlot), 0x7F},
    {RUNTIME_CLASS(DefPatBadTimeTable), 0x7F},
    {RUNTIME_CLASS(DefPatternResult), 0x7F},
    {RUNTIME_CLASS(DefExtractPlot), 0x7F},
    {RUNTIME_CLASS(DefExtractTable), 0x7F},
    {RUNTIME_CLASS(DefGPCDistPlot), 0x7F},
    {RUNTIME_CLASS(DefGPCGenDistPlot), 0x7F},
    {RUNTIME_CLASS(DefGPCVLawPlot), 0x7F},
    {RUNTIME_CLASS(DefTable), 0x6FBFFF},
    {RUNTIME_CLASS(DefLCCalPlot), 0x6005},
    {RUNTIME_CLASS(DefLCCalPtTable), 0x3FFF},
    {RUNTIME_CLASS(DefLCCalAvgTable), 0x2045},
    {RUNTIME_CLASS(DefGPCCalPlot), 0x2045},
    {RUNTIME_CLASS(DefGPCViscCalPlot), 0x2045},
    {RUNTIME_CLASS(DefInstMth), 0x1207F},
    {RUNTIME_CLASS(DefProcMth), 0x1207F},
    {RUNTIME_CLASS(DefRptMth), 0x10000},
    {RUNTIME_CLASS(DefExportMth), 0x10000},
    {RUNTIME_CLASS(DefMthSet), 0x10000},
    {RUNTIME_CLASS(DefSampleSetMth), 0x207F},
    {RUNTIME_CLASS(DefSysInfo), 0x207F},
    {RUNTIME_CLASS(DefSampleSet), 0x207F},
    {RUNTIME_CLASS(DefVial), 0x207F},
    {RUNTIME_CLASS(DefErrorLog), 0x207F},
    {RUNTIME_CLASS(Def3D), 0x207F},
    {RUNTIME_CLASS(DefCompStatus), 0x207F},
    {RUNTIME_CLASS(DefContour), 0x207F},
    {RUNTIME_CLASS(DefMatchPlot), 0x207F},
    {RUNTIME_CLASS(DefPurity), 0x207F},
    {RUNTIME_CLASS(DefSpecIndex), 0x207F},
    {RUNTIME_CLASS(DefTriplePlot), 0x207F},
    {RUNTIME_CLASS(DefGPCCalTable), 0x207F},
    {RUNTIME_CLASS(DefGPCDistTable), 0x207F},
    {RUNTIME_CLASS(DefGPCLSConformPlot), 0x207F},
    {RUNTIME_CLASS(DefGPCLSRayPlot), 0x207F},
    {RUNTIME_CLASS(DefSSPeakPlot), 0x207F},
    {RUNTIME_CLASS(DefSSSumPlot), 0x207F},
    {RUNTIME_CLASS(DefDissolutionPlot), 0x207F},
    {RUNTIME_CLASS(DefDissTable), 0x207F},
    {RUNTIME_CLASS(DefField), 0x3A07F},
    {RUNTIME_CLASS(DefComposite), 0xFBFFF},
    {RUNTIME_CLASS(DefSpectraPlot), 0xE0000},
    {RUNTIME_CLASS(DefSpectraTable), 0xE0000},
};

// A class without a row yields 0, a mask with no bit set, for which Shown would refuse every
// folder.
int MaskOf(std::span<const MaskRow> rows, const CRuntimeClass* cls) {
    const MaskRow* row = zvr::FindExactClass<MaskRow>(rows, cls);
    return row ? row->mask : 0;
}

} // namespace

// Looks the mask up and returns it; nothing is stored, so the caller has to pass the result on.
int PgFactory::SetLegendFilter(const CRuntimeClass* cls) {
    return MaskOf(kLegendMasks, cls);
}

int PgFactory::SetOrderByFilter(const CRuntimeClass* cls) {
    return MaskOf(kOrderByMasks, cls);
}

// Steps through the tree in display order, parents before children, and returns null after the
// last item. With A holding A1 and followed by B, the calls give A1 for A, B for A1 and null for
// B. The walk is not confined to a subtree: it goes on into whatever follows the starting item's
// parents.
HTREEITEM PgFactory::FindNextItem(CTreeCtrl& tree, HTREEITEM item) {
    if (HTREEITEM child = tree.GetChildItem(item))
        return child;
    // An item without children hands over to its next sibling, or to that of the nearest ancestor
    // that has one. Ancestors are not returned themselves, since the walk has already passed them.
    for (; item; item = tree.GetParentItem(item))
        if (HTREEITEM next = tree.GetNextSiblingItem(item))
            return next;
    return nullptr;
}
