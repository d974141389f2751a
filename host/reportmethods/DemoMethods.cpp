/*
 * Builds the stored methods of the demo as local objects, hangs heap-made records on their lists
 * and writes them to the database, where a zero from Store means failure. AddDemoListedMethods
 * runs all the builders for one project and folds their results into one. Methods that the
 * database builder may already have put in as empty rows go through StoreInBuilderRow, which takes
 * over the id and project of the row with the same name and type; the others are stored directly.
 * The builder's rows therefore have to exist before this runs if they are to be filled.
 */
#include "host/reportmethods/DemoMethods.h"

#include "platform/datamodel/methods/InstConfig.h"
#include "platform/datamodel/methods/MethSet.h"
#include "platform/datamodel/methods/Method.h"
#include "platform/datamodel/methods/MethodStore.h"
#include "platform/datamodel/methods/ProcMethLC.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/framework/types/Missing.h"

namespace zvr::host {

namespace {

bool StoreExportMethod(int projectId) {
    ExportMeth method("Peak results to spreadsheet");
    method.m_file = "C:\\Exports\\peaks.csv";
    // One text per slot, in the order of the slots. The list has nine texts, so a DelimCount below
    // nine does not compile, and a DelimCount above nine leaves null pointers at the end: a new
    // slot needs its text here too.
    const char* delims[ExportMeth::DelimCount] = {",", "\r\n", "\"", ",", "\r\n", "\"", "\t", "\r\n", ""};
    for (int i = 0; i < ExportMeth::DelimCount; ++i)
        method.m_delims[i] = delims[i];
    const struct {
        UINT id;
        int type;
        const char* column;
        const char* caption;
    } fields[] = {{30623, FieldDef::Text, "name", "Peak name"},
                  {30624, FieldDef::Double, "rt", "Retention time"},
                  {30631, FieldDef::Double, "area", "Area"},
                  {30818, FieldDef::Double, "amount", "Amount"}};
    for (const auto& f : fields)
        method.m_exported.Add(
            new FieldDef(f.id, f.type, f.type == FieldDef::Text ? 64 : 0, "peak", f.column, f.caption));
    method.m_textLines.Add("Writes the named peaks of each result after processing.");
    method.m_textLines.Add("One line per peak; the heading line names the fields.");
    // Stored directly, with the id the constructor gave it and without a search for a row of the
    // builder.
    return method.Store(projectId) != 0;
}

// Makes an instrument on the heap for the caller to fill. Nothing in these functions deletes it:
// the caller hands it to the method's m_insts, so an instrument that is made must also be added
// there.
Inst* Instrument(const char* name, int type, const char* model, const char* serial) {
    auto* inst = new Inst(name, type, model);
    inst->m_serialNo = serial;
    return inst;
}

// Turns each inner list into one record of class cls and appends it, so the rows keep the order
// they are written in. The number of values is not checked here: a row must bring the values of
// its class in their fixed order.
void Add(MethodRecords& list, const char* cls,
         std::initializer_list<std::initializer_list<const char*>> lines) {
    for (const auto& values : lines)
        list.Add(new MethodRecord(cls, values));
}

// Stores the method over the demo's row of that name, so that the runs acquired with it
// list it; as a new row when there is none.
// Stores `method` in the row of its name and type that the database builder stored empty, in
// that row's project; in a new row of `projectId` when the builder made none.
bool StoreInBuilderRow(Method& method, int projectId) {
    // FindByName gives 0 when no row has this name and type; Store then gets id 0 and the caller's
    // project. Any other id directs Store to the row that was found.
    method.m_id = static_cast<UINT>(MethodStore::FindByName(method.m_name, method.m_type));
    // A row that was found keeps its project whatever the caller passed: for a row in project 2
    // and a call with 1, LookUp gives 2 and the method is stored there.
    if (method.m_id != 0)
        projectId =
            DbQuery::LookUp("SELECT project_id FROM method WHERE id = :id", static_cast<int>(method.m_id));
    return method.Store(projectId) != 0;
}

// The gradient method of the demo's runs; the full demo's second project has one of its own.
bool StoreGradientMethod(const char* name, int projectId) {
    InstMeth method(name);
    // The run lasts until the time of the last gradient row below, 30.00. In each of those rows
    // the four solvent shares add up to 100, as 5, 90, 5 and 0 do at 25.00, and an edit has to
    // keep that.
    method.m_runTime = 30.0;
    Inst* pump = Instrument("Quaternary pump", 7, "QP-400", "QP4-10233");
    Add(pump->m_events, "MdlDEventLine",
        {{"0.00", "Sparge", "Helium", "25 mL/min"},
         {"0.00", "Temperature", "Column", "35 C"},
         {"0.50", "Relay 1", "On", "1"},
         {"1.50", "Relay 1", "Off", "0"}});
    // Time, flow, the shares of solvents A to D and the curve, as the database's gradient holds them.
    Add(pump->m_gradient, "MdlDGradLine",
        {{"0.00", "1.00", "95", "5", "0", "0", "6"},
         {"2.00", "1.00", "95", "5", "0", "0", "6"},
         {"20.00", "1.00", "5", "95", "0", "0", "6"},
         {"25.00", "1.20", "5", "90", "5", "0", "6"},
         {"26.00", "1.00", "95", "5", "0", "0", "1"},
         {"30.00", "1.00", "95", "5", "0", "0", "6"}});
    Inst* uv = Instrument("UV detector", 10, "UV-2", "UV2-5521");
    Add(uv->m_events, "MdlEProgChange",
        {{"0.00", "Wavelength", "254", "Positive"},
         {"12.00", "Wavelength", "280", "Positive"},
         {"18.00", "Chart Polarity", "", "Negative"},
         {"22.00", "Auto Zero", "", ""}});
    Inst* sampler = Instrument("Autosampler", 31, "AS-7", "AS7-0091");
    sampler->m_parts.Add(new MethodRecord("HPInjector", {"10", "3", "6"}));
    sampler->m_parts.Add(new MethodRecord("HPInjector", {"5", "2", "4"}));
    for (Inst* inst : {pump, uv, sampler})
        method.m_insts.Add(inst);
    method.m_textLines.Add("Column: C18, 150 x 4.6 mm, 5 um, at 35 C.");
    method.m_textLines.Add("Mobile phase A: water with 0.1% formic acid; B: acetonitrile.");
    return StoreInBuilderRow(method, projectId);
}

bool StoreIsocraticMethod(int projectId) {
    InstMeth method("Isocratic 1.0 mL/min");
    method.m_runTime = 15.0;
    Inst* pump = Instrument("Isocratic pump", 23, "IP-100", "IP1-7781");
    Add(pump->m_events, "MdlBEventLine",
        {{"0.00", "Switch 1", "Pulse", "2"},
         {"0.10", "Switch 2", "Closed", "0"},
         {"14.00", "Alarm", "Open", ""},
         {"14.50", "Lamp", "Off", ""}});
    // The composition stays the same throughout: the rows at 0.00 and at 15.00, the run time set
    // above, differ in nothing but the time.
    Add(pump->m_gradient, "MdlDGradLine",
        {{"0.00", "1.00", "60", "40", "0", "0", "6"}, {"15.00", "1.00", "60", "40", "0", "0", "6"}});
    Inst* pda = Instrument("Diode-array detector", 29, "PDA-9", "PDA9-3310");
    pda->m_channels.Add(new MethodRecord("MdlAMethodChannel", {"A", "254", "1.0"}));
    pda->m_channels.Add(new MethodRecord("MdlAMethodChannel", {"B", "280", "1.0"}));
    Add(pda->m_events2, "MdlAThresEvent", {{"A", "0.010", "Mark"}, {"B", "0.020", "Mark"}});
    Add(pda->m_events, "MdlATimedEvent",
        {{"0.00", "Wavelength", "254", "A"},
         {"5.00", "Chart Mark", "", ""},
         {"9.00", "Filter", "2.0", "A"},
         {"12.00", "Auto Zero", "", ""}});
    Inst* oven = Instrument("Column oven", 3, "CO-30", "CO3-2201");
    for (Inst* inst : {pump, pda, oven})
        method.m_insts.Add(inst);
    method.m_textLines.Add("Mobile phase: water and methanol, 60 to 40.");
    return StoreInBuilderRow(method, projectId);
}

bool StoreGcMethod(int projectId) {
    InstMeth method("GC residual solvents");
    method.m_runTime = 28.0;
    Inst* gc = Instrument("Gas chromatograph", 17, "GC-6", "GC6-4410");
    // Detectors, injector, inlet and column share the one list m_parts. The class name of a record
    // tells them apart, and with it how its values are to be read.
    gc->m_parts.Add(new MethodRecord("HP6890Detector", {"FID", "250", "25"}));
    gc->m_parts.Add(new MethodRecord("HP6890Detector", {"TCD", "220", "5"}));
    gc->m_parts.Add(new MethodRecord("HPInjector", {"1", "3", "3"}));
    gc->m_parts.Add(new MethodRecord("HP6890Inlet", {"Split 20:1", "200", "12.5"}));
    gc->m_parts.Add(new MethodRecord("HP6890Column", {"DB-624", "30", "1.5"}));
    Add(gc->m_ramps, "HP6890RampLine", {{"0", "40", "5"}, {"10", "120", "0"}, {"25", "240", "5"}});
    gc->m_channels.Add(new MethodRecord("HP6890Channel", {"1", "Front FID", "20"}));
    gc->m_channels.Add(new MethodRecord("HP6890Channel", {"2", "Back TCD", "20"}, 0));
    Inst* ms = Instrument("Mass-selective detector", 19, "MSD-5", "MSD5-0071");
    ms->m_mode = 4;
    Add(ms->m_ions, "MdlHIonMonLine",
        {{"1", "2.00", "78, 77, 51", "100"}, {"2", "9.50", "91, 92, 65", "100"}});
    method.m_insts.Add(gc);
    method.m_insts.Add(ms);
    return StoreInBuilderRow(method, projectId);
}

bool StoreTextMethod(int projectId) {
    InstMethAscii method("Legacy system text method");
    // The compiler joins the two literals into one string, which the CR LF pairs part into four
    // lines; the last line has no line end.
    method.m_text = "PUMP FLOW=1.00 PRESSURE.MAX=400\r\nDETECTOR WAVELENGTH=254 RANGE=0.1\r\n"
                    "SAMPLER VOLUME=10 DRAW.SPEED=200\r\nRUN TIME=20";
    return StoreInBuilderRow(method, projectId);
}

bool StoreMethodSet(int projectId) {
    MethSet set("Assay with derived channels");
    // The set refers to its methods by name and not by id, so these texts have to equal the names
    // that AddDemoListedMethods and StoreProcessingMethods give them; a rename there has to be
    // repeated here.
    set.m_lines.Add(new MethSetLine("Instrument method", "Gradient 5-95% B", "UV 254 nm"));
    set.m_lines.Add(new MethSetLine("Processing method", "Assay processing", "UV 254 nm"));
    // The three derived channels are of different kinds and fill in what belongs to their kind:
    // source and units, then a wavelength range and bandwidth, then a mass with its window and
    // ionisation. Members not set stay as constructed.
    auto* difference = new Chan2DDerived(Chan2DDerived::Plain, "Baseline corrected");
    difference->m_source = "UV 254 nm - UV 360 nm";
    difference->m_units = "mAU";
    set.m_channels.Add(difference);
    auto* maxPlot = new Chan2DDerived(Chan2DDerived::Spectral, "Max plot 210-400 nm");
    maxPlot->m_source = "PDA";
    maxPlot->m_wavelength = "210-400";
    maxPlot->m_bandwidth = "4";
    set.m_channels.Add(maxPlot);
    auto* tic = new Chan2DDerived(Chan2DDerived::Mass, "Extracted ion 195");
    tic->m_source = "MS scan";
    tic->m_mass = "195.1";
    tic->m_massWindow = "0.5";
    tic->m_ionisation = "ESI+";
    set.m_channels.Add(tic);
    auto* triple = new GpcChannelSet;
    triple->m_name = "Triple detection";
    triple->m_concentration = "RI";
    triple->m_viscometer = "DP";
    triple->m_lightScattering = "LS 90";
    set.m_gpcSets.Add(triple);
    set.m_textLines.Add("Channels derived after acquisition for the assay runs.");
    return set.Store(projectId) != 0;
}

// Wraps the settings in a record of class Component. A caller whose settings have another layout
// replaces m_class afterwards, as the polystyrene component does.
BaseComponent Component(const char* name, std::initializer_list<const char*> settings) {
    BaseComponent component;
    component.m_name = name;
    component.m_settings = MethodRecord("Component", settings);
    return component;
}

// Fills the first two of the limit's values and leaves the rest as constructed. The field id says
// what is limited: 30631 is the area, so the components below accept areas from 1000 to 250000.
SuitLimit Limit(UINT field, double lower, double upper) {
    SuitLimit limit;
    limit.m_fieldId = field;
    limit.m_values[0] = lower;
    limit.m_values[1] = upper;
    return limit;
}

bool StoreProcessingMethods(int projectId) {
    ProcMethLC assay("Assay processing");
    assay.m_suitParams = MethodRecord("SuitParam", {"0.80", "1.20", "5"});
    assay.m_intParams = MethodRecord("IntParam", {"6.0", "50", "1000", "100"});
    Add(assay.m_events, "IntEvent",
        {{"0.00", "Inhibit integration", "On"},
         {"0.80", "Inhibit integration", "Off"},
         {"12.00", "Valley to valley", "On"}});
    const struct {
        const char* name;
        const char* rt;
        const char* factor;
    } components[] = {
        {"Theobromine", "1.55", "0.98"}, {"Caffeine", "2.05", "1.02"}, {"Butyrophenone", "3.40", "1.10"}};
    for (const auto& c : components) {
        BaseComponent component = Component(c.name, {"", c.rt, "5", c.factor, "mg/L"});
        component.m_limits.Add(Limit(30631, 1000.0, 250000.0));
        component.m_defaults.Add(new MethodRecord("DefaultValue", {"Amount", "10"}));
        assay.m_components.Add(component);
    }
    auto* xanthines = new NameGroup("Xanthines");
    xanthines->m_names.Add("Theobromine");
    xanthines->m_names.Add("Caffeine");
    assay.m_nameGroups.Add(xanthines);
    Add(assay.m_timeGroups, "TimeGroup", {{"Early eluters", "0.00", "2.50"}});
    assay.m_patMatchParams = MethodRecord("PatMatchParam", {"Standard run", "0.90", "0.10"});
    Add(assay.m_patMatchRegions, "PatMatchRegion", {{"1.00", "4.00", "1"}});
    assay.m_noiseDrift = MethodRecord("NoiseAndDriftParam", {"25.0", "28.0", "0.0", "30.0"});
    assay.m_textLines.Add("Amounts from a single-point external standard.");
    bool stored = StoreInBuilderRow(assay, projectId);

    ProcMethGPC gpc("Polystyrene molecular weights");
    const char* const widths[ProcMethGPC::SetCount] = {"30", "30", "45", "45"};
    // Each parameter set gets a width of its own, 30, 30, 45 and 45, and the same pair of baseline
    // events. The table of widths has to grow along with SetCount.
    for (int s = 0; s < ProcMethGPC::SetCount; ++s) {
        gpc.m_params[s] = MethodRecord("IntParam", {widths[s], "20", "500", "50"});
        Add(gpc.m_setEvents[s], "IntEvent", {{"5.00", "Baseline start", ""}, {"24.00", "Baseline end", ""}});
    }
    BaseComponent polymer = Component("Polystyrene", {"", "8.00", "20.00"});
    polymer.m_settings.m_class = "BroadComponent";
    polymer.m_limits.Add(Limit(30631, 5000.0, 900000.0));
    gpc.m_components.Add(polymer);
    // The store stands to the left of &&, so it runs even when the assay method before it failed.
    stored = gpc.Store(projectId) != 0 && stored;

    ProcMethPDA pda("Peak identity by spectrum");
    pda.m_names.Add("Caffeine reference spectrum");
    pda.m_names.Add("Theobromine reference spectrum");
    return pda.Store(projectId) != 0 && stored;
}

} // namespace

// A volume or run time of kMissing says that the line has no such value, which is not the same as
// 0: Equilibrate has a run time but no volume, Quantitate has neither.
SampleSetLine* Line(const char* vial, const char* function, const char* sample, int injections, double volume,
                    double runTime) {
    auto* line = new SampleSetLine;
    line->m_vial = vial;
    line->m_function = function;
    line->m_sampleName = sample;
    line->m_injections = injections;
    line->m_volume = volume;
    line->m_runTime = runTime;
    return line;
}

// The sample set method of the demo's runs; the full demo's second project has one of its own.
bool StoreSampleSetMethod(const char* name, int projectId) {
    SampleSetMethod method(name);
    method.m_lines.Add(Line("1", "Equilibrate", "", 0, kMissing, 10.0));
    method.m_lines.Add(Line("1", "Inject standards", "Standard", 2, 10.0, 15.0));
    method.m_lines.Add(Line("2-8", "Inject samples", "Sample", 1, 10.0, 15.0));
    method.m_lines.Add(Line("1", "Inject standards", "Check standard", 1, 10.0, 15.0));
    method.m_lines.Add(Line("", "Quantitate", "", 0, kMissing, kMissing));
    method.m_textLines.Add("Bracketed standards; samples in order of receipt.");
    return StoreInBuilderRow(method, projectId);
}

// Each call stands to the left of &&, so a failure does not keep the later methods from being
// stored, yet makes the final result false. What was stored before a failure is not undone here.
bool AddDemoListedMethods(int projectId) {
    bool stored = StoreExportMethod(projectId);
    stored = StoreSampleSetMethod("Standard sample set", projectId) && stored;
    stored = StoreGradientMethod("Gradient 5-95% B", projectId) && stored;
    // The builder's rows of the full demo's second project.
    if (MethodStore::FindByName("Restricted sample set", Method::SampleSetMethod) != 0)
        stored = StoreSampleSetMethod("Restricted sample set", projectId) && stored;
    // The test keeps this method out of a database whose builder made no such row, since
    // StoreInBuilderRow would otherwise add a new one. The row that is found also supplies the
    // project, in place of the one passed.
    if (MethodStore::FindByName("Gradient 10-90% B", Method::Instrument) != 0)
        stored = StoreGradientMethod("Gradient 10-90% B", projectId) && stored;
    stored = StoreIsocraticMethod(projectId) && stored;
    stored = StoreGcMethod(projectId) && stored;
    stored = StoreMethodSet(projectId) && stored;
    stored = StoreProcessingMethods(projectId) && stored;
    return StoreTextMethod(projectId) && stored;
}

} // namespace zvr::host
