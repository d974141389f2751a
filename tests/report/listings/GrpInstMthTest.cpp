// The instrument method listing: the set-up of each type of instrument, the event lines
// cleaned for printing while the method keeps them, a gradient's solvents as its lines use them, and
// which methods a run lists.
#include "tests/report/support/ListingFixture.h"

#include "platform/datamodel/definitions/DefListings.h"
#include "platform/datamodel/methods/InstConfig.h"
#include "platform/datamodel/methods/Method.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "report/engine/RptMethod.h"
#include "report/listings/GrpInstMth.h"
#include "report/output/RgRepGen.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using namespace zvr::test;

namespace {

Inst* Instrument(const char* name, int type) {
    return new Inst(name, type, "model");
}

// Adds one record of class `cls` for each inner list, whose values stand in the column order of
// that class.
void Lines(MethodRecords& list, const char* cls,
           std::initializer_list<std::initializer_list<const char*>> lines) {
    for (const auto& values : lines)
        list.Add(new MethodRecord(cls, values));
}

// One instrument of each kind that cleans its lines or lists parts, with values that name
// themselves, so that a test sees which were printed.
InstMeth* SetupMethod() {
    auto* method = new InstMeth("LC and GC set-up");
    Inst* box = Instrument("Box", 1);
    // The third value belongs to the action: it is dropped for "On" and printed for "Pulse".
    Lines(box->m_events, "MdlLEventLine", {{"0.5", "On", "box-cleared"}, {"1.0", "Pulse", "box-kept"}});
    Inst* sim = Instrument("Sim", 2);
    Lines(sim->m_events, "SimEventLine", {{"0.1", "Off", "sim-event-cleared"}});
    // The curve of the first gradient line is dropped, since no earlier line leads up to it, while
    // its flow is printed. Later lines keep both.
    Lines(sim->m_gradient, "SimGradLine",
          {{"0.0", "sim-flow-first", "50", "50", "sim-curve-cleared"},
           {"5.0", "sim-flow-kept", "10", "90", "sim-curve-kept"}});
    sim->m_channels.Add(new MethodRecord("SimChannel", {"sim-channel-used"}));
    // The third argument, 0, marks the channel as not in use, so it must be missing from the list
    // that shows the one above.
    sim->m_channels.Add(new MethodRecord("SimChannel", {"sim-channel-unused"}, 0));
    Inst* silent = Instrument("Silent", 3);
    // An instrument of type 3 lists nothing, so even a "Pulse" line, which the Box instrument
    // prints in full, must not appear.
    Lines(silent->m_events, "MdlLEventLine", {{"0.0", "Pulse", "silent-never"}});
    Inst* detector = Instrument("DetF", 5);
    // The action decides which column counts: "Wavelength" keeps its value and loses the polarity,
    // and "Chart Polarity" does the reverse.
    Lines(detector->m_events, "MdlFProgChange",
          {{"2.0", "Wavelength", "detf-value-kept", "detf-polarity-cleared"},
           {"3.0", "Chart Polarity", "detf-value-cleared", "detf-polarity-kept"}});
    Inst* pump = Instrument("Pump", 7);
    // "Sparge" keeps its value and loses its action, while "Purge" keeps the action "On" and loses
    // its value.
    Lines(pump->m_events, "MdlDEventLine",
          {{"0.0", "Sparge", "pump-action-cleared", "pump-value-kept"},
           {"1.0", "Purge", "On", "pump-value-cleared"}});
    // Time, flow, %A to %D and curve: solvent C in one line, D in none.
    Lines(pump->m_gradient, "MdlDGradLine",
          {{"0.0", "pump-flow-first", "95", "5", "0", "", "pump-curve-cleared"},
           {"20.0", "pump-flow-kept", "5", "90", "pump-solvent-c", "0", "6"}});
    Inst* gc = Instrument("GC", 17);
    // Position gives a part its title: the first detector is listed as the front one and the
    // second as the back one. There is no injector record, so no injector title may appear.
    gc->m_parts.Add(new MethodRecord("HP6890Detector", {"gc-front-detector"}));
    gc->m_parts.Add(new MethodRecord("HP6890Detector", {"gc-back-detector"}));
    gc->m_parts.Add(new MethodRecord("HP6890Column", {"gc-front-column"}));
    Lines(gc->m_ramps, "HP6890RampLine", {{"gc-ramp-rate", "250", "2"}});
    gc->m_channels.Add(new MethodRecord("HP6890Channel", {"gc-channel"}));
    Inst* ms = Instrument("MS", 19);
    ms->m_mode = 4;
    Lines(ms->m_ions, "MdlHIonMonLine", {{"1", "0.0", "ms-ions"}});
    Inst* valves = Instrument("Valves", 23);
    // A switch keeps its duration only with "Pulse", so "Closed" loses it. A "Valve" line loses
    // its action and keeps its duration.
    Lines(valves->m_events, "MdlBEventLine",
          {{"0.0", "Switch 1", "Pulse", "switch-duration-kept"},
           {"0.1", "Switch 2", "Closed", "switch-duration-cleared"},
           {"0.2", "Valve", "valve-action-cleared", "valve-duration-kept"}});
    Inst* uv = Instrument("UV", 29);
    uv->m_channels.Add(new MethodRecord("MdlAMethodChannel", {"uv-channel"}));
    Lines(uv->m_events2, "MdlAThresEvent", {{"A", "uv-threshold", "Mark"}});
    // "Chart Mark" loses both its value and its setting, whereas "Wavelength" loses only the
    // value.
    Lines(uv->m_events, "MdlATimedEvent",
          {{"1.0", "Chart Mark", "mark-value-cleared", "mark-setting-cleared"},
           {"2.0", "Wavelength", "wavelength-value-cleared", "wavelength-setting-kept"}});
    // The order matters to the tests that fetch instruments by position: the pump is number 4 and
    // the UV detector number 8, counted from 0.
    for (Inst* inst : {box, sim, silent, detector, pump, gc, ms, valves, uv})
        method->m_insts.Add(inst);
    method->m_textLines.Add("Equilibrate for 10 minutes.");
    return method;
}

DefInstMth* InstrumentDefinition() {
    auto* def = new DefInstMth("Instrument methods");
    def->m_size = CSize(7500, 2000);
    return def;
}

class InstListingTest : public ListingFixture {
protected:
    std::vector<std::string> Generate(DefInstMth* def, std::initializer_list<UINT> ids) {
        return ListingFixture::Generate(new GrpInstMth(def), DbMethod, ids);
    }
};

} // namespace

TEST_F(InstListingTest, EachInstrumentTypeListsItsSetUpWithLinesCleanedForPrinting) {
    std::unique_ptr<InstMeth> method(SetupMethod());
    // Only the id reaches the generator here, so the listing has to read the method back from the
    // database.
    const UINT id = static_cast<UINT>(method->Store());
    const auto texts = Generate(InstrumentDefinition(), {id});
    // "%C" is expected because one gradient line uses solvent C, although the other line has 0
    // there. "%D" is in the list of absent texts below, since its two values are empty and 0.
    for (const char* text : {"Instrument method LC and GC set-up",
                             "Instrument Box",
                             "box-kept",
                             "sim-flow-kept",
                             "sim-curve-kept",
                             "sim-channel-used",
                             "detf-value-kept",
                             "detf-polarity-kept",
                             "pump-value-kept",
                             "On",
                             "sim-flow-first",
                             "pump-flow-first",
                             "pump-flow-kept",
                             "%C",
                             "pump-solvent-c",
                             "Front detector of GC",
                             "Back detector of GC",
                             "Front column of GC",
                             "gc-front-detector",
                             "gc-back-detector",
                             "gc-front-column",
                             "Temperature ramp",
                             "gc-ramp-rate",
                             "gc-channel",
                             "Ion monitoring",
                             "ms-ions",
                             "switch-duration-kept",
                             "Pulse",
                             "valve-duration-kept",
                             "uv-channel",
                             "Threshold events",
                             "uv-threshold",
                             "wavelength-setting-kept",
                             "Equilibrate for 10 minutes."})
        EXPECT_TRUE(Has(texts, text)) << text;
    for (const char* text :
         {"box-cleared", "sim-event-cleared", "sim-curve-cleared", "sim-channel-unused", "silent-never",
          "detf-polarity-cleared", "detf-value-cleared", "pump-action-cleared", "pump-value-cleared",
          "pump-curve-cleared", "%D", "Front injector of GC", "switch-duration-cleared",
          "valve-action-cleared", "mark-value-cleared", "mark-setting-cleared", "wavelength-value-cleared"})
        EXPECT_FALSE(Has(texts, text)) << text;
}

TEST_F(InstListingTest, AnExplicitMethodIsListedAndKeepsWhatItHolds) {
    std::unique_ptr<InstMeth> method(SetupMethod());
    const UINT id = static_cast<UINT>(method->Store());
    // The listing now works on this very object instead of a copy read by id, so cleaning its
    // lines in place would show in the checks below.
    gen.m_object = method.get();
    const auto texts = Generate(InstrumentDefinition(), {id});
    // The generator belongs to the fixture and outlives the method, so the pointer is cleared
    // before the method goes.
    gen.m_object = nullptr;
    EXPECT_FALSE(Has(texts, "pump-action-cleared"));
    // The number given to Value selects a field of the line. Here 30014 yields the action, 29388
    // the curve and 24701 the setting, all of which the printed listing leaves blank.
    const Inst* pump = method->m_insts.GetAt(4);
    EXPECT_STREQ((LPCTSTR)pump->m_events.GetAt(0)->Value(30014), "pump-action-cleared");
    EXPECT_STREQ((LPCTSTR)pump->m_gradient.GetAt(0)->Value(29388), "pump-curve-cleared");
    const Inst* uv = method->m_insts.GetAt(8);
    EXPECT_STREQ((LPCTSTR)uv->m_events.GetAt(0)->Value(24701), "mark-setting-cleared");
}

TEST_F(InstListingTest, SwitchesChooseTheBlocks) {
    std::unique_ptr<InstMeth> method(SetupMethod());
    const UINT id = static_cast<UINT>(method->Store());
    DefInstMth* def = InstrumentDefinition();
    // The two switches act on different blocks: m_channels removes the channel lists, and m_setup
    // the instrument headings and parts. Events, gradients and temperature ramps depend on
    // neither, so "box-kept" is still printed without the heading "Instrument Box".
    def->m_channels = 0;
    def->m_setup = 0;
    const auto texts = Generate(def, {id});
    for (const char* text :
         {"sim-channel-used", "gc-channel", "uv-channel", "Instrument Box", "gc-front-detector"})
        EXPECT_FALSE(Has(texts, text)) << text;
    for (const char* text : {"gc-ramp-rate", "box-kept", "sim-flow-kept"})
        EXPECT_TRUE(Has(texts, text)) << text;
}

TEST_F(InstListingTest, TextMethodListsItsLinesInsteadOfASetUp) {
    InstMethAscii method("Text method");
    // The lines end once with a carriage return and line feed and once with a line feed alone, and
    // the last has no ending. All three must come out as separate texts.
    method.m_text = "FLOW 1.0\r\nWAVELENGTH 254\nSTOP";
    // The instrument carries a line that would be printed in an ordinary method, which proves that
    // a text method passes over its instruments.
    method.m_insts.Add(Instrument("Ignored", 1));
    method.m_insts.GetAt(0)->m_events.Add(
        new MethodRecord("MdlLEventLine", {"0.0", "Pulse", "ignored-line"}));
    const UINT id = static_cast<UINT>(method.Store());
    const auto texts = Generate(InstrumentDefinition(), {id});
    for (const char* text : {"Instrument text", "FLOW 1.0", "WAVELENGTH 254", "STOP"})
        EXPECT_TRUE(Has(texts, text)) << text;
    EXPECT_FALSE(Has(texts, "ignored-line"));
}

TEST_F(InstListingTest, MethodRunsListInstrumentMethodsWithTheirRepeats) {
    InstMeth a("A");
    const UINT idA = static_cast<UINT>(a.Store());
    ExportMeth other("Other");
    const UINT idOther = static_cast<UINT>(other.Store());
    GrpInstMth listing(InstrumentDefinition());
    listing.SetAssist(&gen);
    gen.m_dbClass = DbMethod;
    // The export method between the two is dropped, and the repeated instrument method is kept.
    // That makes 2 objects and 4 progress ticks, two for each object.
    for (UINT id : {idA, idOther, idA})
        gen.m_ids.Add(id);
    EXPECT_EQ(listing.GetNumObjs(), 2);
    EXPECT_EQ(listing.TotalProgressTicks(), 4);
}

namespace {

// Exposes the set-up listing to measure the space it takes.
struct SetupProbe : GrpInstMth {
    using GrpInstMth::GrpInstMth;
    // Draws the set-up of a method with a single instrument of the given type and returns how far
    // the pen moved down from 0, which is the space taken. The method is local, so the probe and
    // the assist must both let go of it before the function returns.
    int Height(RgAssist& assist, int type) {
        InstMeth method("m");
        method.m_insts.Add(new Inst("i", type, ""));
        SetAssist(&assist);
        assist.m_object = &method;
        // The object must be in the assist before this call, which is where the listing takes up
        // the method it will draw.
        LoadData(0);
        CMetaFileDC dc;
        // Windows expects the application name and the picture title divided by a null and closed
        // by two nulls. The second closing null is the one that ends the literal itself.
        dc.CreateEnhanced(nullptr, nullptr, nullptr, "zvr\0test\0");
        CPoint pen(0, 0);
        // The rectangle is 100000 high, so the bottom edge does not limit the height being
        // measured.
        DrawInstSetupInfo(&dc, pen, CRect(0, 0, 7500, 100000));
        // Closing the device context hands over the metafile, which the caller has to delete. Only
        // the pen position is of interest, so it goes at once.
        DeleteEnhMetaFile(dc.CloseEnhanced());
        ResetData();
        assist.m_object = nullptr;
        return pen.y;
    }
};

} // namespace

TEST_F(InstListingTest, InstrumentsThatListNothingTakeNoSpace) {
    DefInstMth* def = InstrumentDefinition();
    // With the set-up switched off, an instrument that does list something still takes 100, while
    // the types that list nothing must not move the pen at all.
    def->m_setup = 0;
    SetupProbe probe(def);
    for (int type : {3, 4, 8, 9, 12, 14, 18})
        EXPECT_EQ(probe.Height(gen, type), 0) << type;
    for (int type : {1, 16, 99})
        EXPECT_EQ(probe.Height(gen, type), 100) << type;
}
