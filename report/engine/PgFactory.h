// PgFactory: what the property sheets know of every kind of definition. The report engine
// asks it for the type name of a definition, which the report-method listing prints above
// each group of a method; the sheets (sheets/PgFactory.h) ask it for their pages. Every table of
// the factory looks a definition up by its exact class: a derived class is matched only by a row
// of its own.
#pragma once

#include "platform/mfc/objects/CString.h"

class CObArray;
class CPropertyPage;
class DrawDef;
template <class BASE_CLASS, class TYPE> class CTypedPtrArray;

// Report groups, report methods and sample definitions (report/PgFactoryGroups.cpp,
// report/PgFactoryMethods.cpp).
class DrawDefs;
class Ids;
class RptGrp;
class RptGrps;
class RptMethod;
// Field and definition trees (sheets/PgFactoryFields.cpp, sheets/PgFactoryDefTree.cpp).
class CProgressCtrl;
class CTreeCtrl;
class EnumDefs;
struct CRuntimeClass;

class PgFactory {
public:
    // The type name of the definition's exact class, from the host's strings; empty for a
    // class without one (and for no definition).
    static void GetDefTypeName(const DrawDef* def, CString& name);

    // --- Report groups, methods, sample definitions and the save gate ---

    // The ready-made report methods that the new-report wizard starts from.
    enum TemplateType {
        WizardIndividual = 0,
        WizardSummaryAll = 1,
        WizardBlank = 2,
        WizardSSSumPlot = 3,
        WizardPDA = 4,
        WizardMS = 5,
        WizardGPC = 6,
        WizardGPCV = 7,
        WizardDissolution = 8,
        WizardPatternMatch = 9,
        WizardLightScattering = 10
    };

    // 1 when the current user may save the definition as a named report group in the
    // current project; 0 without a project, without the privilege, or without the option
    // the definition's kind needs.
    static int CanSaveReportGroup(const DrawDef* def);
    // The report group that prints the definition, which the group then owns (a composite's
    // children get groups of their own, placed at their stored positions); null for no
    // definition or a class without a group, and the definition stays the caller's.
    static RptGrp* BuildGrp(DrawDef* def);
    // Appends the groups of the definitions, in order; 1 when any group was appended. The
    // list is not changed: the definitions that got a group belong to it from then on, so
    // the caller takes them out of an owning list; the others stay the caller's.
    static int BuildGrpLst(RptGrps& grps, DrawDefs& defs);
    // A wizard template, unnamed and ready to be saved as a new method; null when it is not
    // stored or the number is not a template's.
    static RptMethod* BuildMethod(TemplateType type);
    // The default method for objects of database class `dbClass`, chosen by the kind of the
    // first id; null for an empty list, a class or kind without one, or none stored.
    static RptMethod* BuildMethod(int dbClass, const Ids& ids);
    // Appends the sample definitions offered to the host, named, with default settings.
    static void LoadFakeDefs(DrawDefs& defs);

    // --- Field and definition trees ---

    // Fills the tree under `parent` with a folder per database class that `classMask` asks
    // for and the report's class `dbClass` and the current project allow, each holding the
    // fields that reports of `dbClass` may show as items of `itemClass` (FieldCol, FieldSum,
    // FieldOrder, DefField or FieldDef), which the tree owns; then the field definitions of
    // `custom` that belong to a folder, which move into the tree. Fields of the types a
    // value cannot be made of are left out with `skipTypes`. The last item of field
    // `selectId` is selected. `progress`, when given, steps once per database class.
    static void PopulateFieldTree(CTreeCtrl& tree, const CRuntimeClass* itemClass, int dbClass,
                                  HTREEITEM parent, CProgressCtrl* progress, UINT selectId, DrawDefs* custom,
                                  int skipTypes, int classMask, int nameStyle);
    // One root item per summary function of the enumeration, holding a SumDef the tree owns.
    static void PopulateSumFunctions(CTreeCtrl& tree, const EnumDefs& functions);
    // The class masks of the legend and order-by pages for the definition's exact class; 0
    // for a class without one.
    static int SetLegendFilter(const CRuntimeClass* cls);
    static int SetOrderByFilter(const CRuntimeClass* cls);
    // The item after `item` in a walk of the whole tree, parents before their children; null
    // after the last.
    static HTREEITEM FindNextItem(CTreeCtrl& tree, HTREEITEM item);
    // Fills the empty tree with an item per kind of definition, each holding a fresh
    // definition of its kind, with folders for the kinds the current project's options
    // allow, the report fields under their own item and, with `saved`, the saved
    // definitions under the item of their kind. The items' objects belong to the caller.
    // `noComposite` leaves the composite kind out; `progress`, when given, steps per item.
    static void PopulateDefTree(CTreeCtrl& tree, int saved, CProgressCtrl* progress, int noComposite);
    // Pages of the property sheets, by the definition's exact class (sheets/PgFactory.cpp).
    // Appends the pages of `def` for the sheet flag (1: a sheet of an interactive view, which
    // leaves some pages out; 0: every other) to `pages`, which owns them from then on; 1 when
    // `pages` then holds any page.
    static int GetPropertyPages(CTypedPtrArray<CObArray, CPropertyPage*>* pages, DrawDef* def, int flag);
    // 0 for a page, a table or a picture, whose sheets show no preview; 1 for every other.
    static int HasPreviewWindow(DrawDef* def);

    // The host's new-definition wizard (sheets/PgFactoryWizard.cpp): appends the pages of its own that the
    // kind of `def` brings, made with the wizard flag 0; always 0. HasWizardPages: 1 when the kind of
    // `def` has such pages, else 0.
    static int GetWizardPages(CTypedPtrArray<CObArray, CPropertyPage*>* pages, DrawDef* def);
    static int HasWizardPages(DrawDef* def);
};
