// Writes the fuzz targets' seed inputs with the system's own code: `fuzz_seeds <corpus folder>` fills
// <corpus folder>/<target>/ with a few small, valid inputs for each target.
#include "platform/datamodel/methods/MethodStore.h"
#include "platform/mfc/objects/CFile.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/metafile/EnhMetaFile.h"
#include "sheets/fields/RptGrpList.h"
#include "tests/fuzz/StoredClasses.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace zvr::win32;

namespace {

// Turns small objects and drawings built in memory into files under the corpus folder. main stores
// its argument in this path first, and the group functions then run one after another; each file
// they make goes through Write, which joins this path, the target's folder and a file name. The
// groups share no other state, so their order does not matter. Seeds for targets that pick a class
// or a list kind by their first byte get that byte in front of the payload. Archives that go
// through WriteArchive are loaded back before they are written, and a failure there ends the
// program.
std::filesystem::path g_corpus;

// Creates the target's folder with its parents if needed and replaces a file of the same name, so
// a second run over the same corpus refreshes it. An empty vector gives a file of zero length,
// which the unchanged database seed relies on. Binary mode keeps a byte of value 10 from growing
// into two on Windows.
void Write(const std::string& target, const std::string& name, const std::vector<BYTE>& bytes) {
    std::filesystem::create_directories(g_corpus / target);
    std::ofstream out(g_corpus / target / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// ---- Metafiles

template <class Draw> std::vector<BYTE> Record(Draw draw) {
    // The frame is in hundredths of a millimetre, so the picture is 20 mm wide and 15 mm high.
    RECT frame{0, 0, 2000, 1500};
    // With no file name the metafile is recorded in memory. The description holds two strings,
    // each ended by a NUL, and a further NUL ends the pair: the literal writes one after "picture"
    // and the compiler adds the last.
    HDC dc = CreateEnhMetaFile(nullptr, nullptr, &frame, "seed\0picture\0");
    draw(dc);
    // Closing ends the recording and uses up the DC; only the handle it returns can give the bits.
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    // Called without a buffer, GetEnhMetaFileBits returns the size needed; the second call fills
    // the vector made to that size. The bytes are then a copy, so the metafile can be deleted
    // before they are returned.
    std::vector<BYTE> bytes(GetEnhMetaFileBits(emf, 0, nullptr));
    GetEnhMetaFileBits(emf, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteEnhMetaFile(emf);
    return bytes;
}

// Pens, brushes and the shapes drawn with them, under a scaled mapping.
void Shapes(HDC dc) {
    // The mode comes first because the extents are ignored in the fixed mapping modes. Here 1000
    // logical units become 400 device units across and 300 upwards: (0, 0) lands on (10, 300),
    // (1000, 1000) on (410, 0) and (500, 500) on (210, 150).
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 1000, 1000, nullptr);
    SetViewportExtEx(dc, 400, -300, nullptr);
    SetViewportOrgEx(dc, 10, 300, nullptr);
    // Width 0 means one device pixel whatever the mapping, which a dashed style needs to show its
    // dashes. The wide pen scales with the mapping instead: 40 units are 16 device units across.
    HPEN dashed = CreatePen(PS_DASHDOT, 0, RGB(200, 0, 0));
    HPEN wide = CreatePen(PS_SOLID, 40, RGB(0, 0, 200));
    HBRUSH hatched = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 120, 0));
    HBRUSH solid = CreateSolidBrush(RGB(250, 200, 0));
    SelectObject(dc, dashed);
    SelectObject(dc, hatched);
    Ellipse(dc, 50, 50, 600, 400);
    RoundRect(dc, 100, 500, 900, 900, 80, 60);
    SelectObject(dc, wide);
    SelectObject(dc, solid);
    Rectangle(dc, 300, 300, 700, 700);
    // Both calls take the same five points: Polyline leaves the figure open, while Polygon joins
    // (400, 0) back to (0, 0) and fills it with the selected brush.
    POINT zigzag[] = {{0, 0}, {100, 900}, {200, 50}, {300, 950}, {400, 0}};
    Polyline(dc, zigzag, 5);
    Polygon(dc, zigzag, 5);
    MoveToEx(dc, 0, 999, nullptr);
    LineTo(dc, 999, 0);
    SetPixel(dc, 500, 500, RGB(1, 2, 3));
    // A pen or brush must not be deleted while a DC has it selected, so stock objects take their
    // places first.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(dashed);
    DeleteObject(wide);
    DeleteObject(hatched);
    DeleteObject(solid);
}

// Text in two fonts, with advances, and state saved, clipped and restored.
void Text(HDC dc) {
    // Units are tenths of a millimetre with y pointing up, so the page below the origin has
    // negative y: -1000 is 100 mm down.
    SetMapMode(dc, MM_LOMETRIC);
    // What follows up to RestoreDC changes the clip region, the font and the alignment; the
    // mapping mode was set before the save and so outlasts the restore.
    SaveDC(dc);
    IntersectClipRect(dc, 0, 0, 1500, -1000);
    // Cuts a 10 mm square hole out of the 150 by 100 mm clip rectangle set just before, so the
    // region is no longer a plain rectangle.
    ExcludeClipRect(dc, 100, -100, 200, -200);
    // A negative height asks for the height of the characters and a positive one for that of the
    // whole cell, so the two fonts cover both readings. Angles are in tenths of a degree: 900
    // turns the second font a quarter turn anticlockwise. The first is bold and underlined, the
    // second italic.
    HFONT font = CreateFont(-60, 0, 0, 0, FW_BOLD, 0, 1, 0, ANSI_CHARSET, 0, 0, 0, 0, "Sans");
    HFONT turned = CreateFont(40, 0, 900, 900, FW_NORMAL, 1, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Serif");
    SelectObject(dc, font);
    SetTextAlign(dc, TA_BASELINE | TA_CENTER);
    TextOut(dc, 700, -300, "Peak 1", 6);
    INT dx[] = {30, 30, 30, 30, 30};
    // The box is filled with the background colour and the text is cut to it. Centred alignment is
    // still on and the text's x is the box's left edge, so the left part of the text is clipped
    // away.
    RECT box{100, -500, 600, -600};
    ExtTextOut(dc, 100, -550, ETO_OPAQUE | ETO_CLIPPED, &box, "\xc2\xb5V min", 6, dx);
    SelectObject(dc, turned);
    TextOut(dc, 50, -900, "Area %", 6);
    // -1 takes the latest saved state. It brings back the font selected at SaveDC, so neither
    // created font is in use when they are deleted below.
    RestoreDC(dc, -1);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    DeleteObject(turned);
}

// Bitmaps and regions: a DIB stretched, a pattern fill, a filled and a selected clip region.
void Pixels(HDC dc) {
    BITMAPINFO info{};
    // A positive height stores the bottom row first. A row of two 3-byte pixels is 6 bytes, padded
    // to 8 for the 4-byte boundary, so two rows need the 16 bytes below. Pixels are stored blue,
    // green, red: the bottom row is red then green, the top row blue then black.
    info.bmiHeader = {40, 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    const BYTE bits[] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0};
    // Scales the 2 by 2 picture to 80 by 60; the call after it copies the same bits unscaled, with
    // start scan 0 and both scan lines supplied.
    StretchDIBits(dc, 10, 10, 80, 60, 0, 0, 2, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY);
    SetDIBitsToDevice(dc, 100, 10, 2, 2, 0, 0, 0, 2, bits, &info, DIB_RGB_COLORS);
    // Combines the current brush with what is already there by exclusive or. No brush has been
    // selected, so it is the default white one and the square is inverted.
    PatBlt(dc, 0, 100, 50, 50, PATINVERT);
    HRGN rgn = CreateRectRgn(20, 20, 70, 90);
    HBRUSH brush = CreateSolidBrush(RGB(9, 99, 199));
    FillRgn(dc, rgn, brush);
    // The DC takes a copy of the region, so the handle stays ours to delete. The rectangle drawn
    // next shows only within x 20 to 70 and y 20 to 90; the null region then lifts the clip.
    SelectClipRgn(dc, rgn);
    Rectangle(dc, 0, 0, 100, 100);
    SelectClipRgn(dc, nullptr);
    DeleteObject(brush);
    DeleteObject(rgn);
}

// Each drawing gets a metafile of its own, so the mapping, clipping and selected objects of one
// cannot affect the next.
void Metafiles() {
    Write("fuzz_metafile_play", "shapes.emf", Record(Shapes));
    Write("fuzz_metafile_play", "text.emf", Record(Text));
    Write("fuzz_metafile_play", "pixels.emf", Record(Pixels));
}

// ---- DIBs: a small picture read back by GetDIBits in every format, as usage byte, placement byte,
// header, colour table and bits

void Dibs() {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP picture = CreateCompatibleBitmap(dc, 5, 3);
    // The DC's first bitmap is kept because GetDIBits requires that the picture not be selected
    // into a DC; it goes back in before the loop reads the pixels.
    HGDIOBJ first = SelectObject(dc, picture);
    // A new bitmap's contents are undefined, so the picture is cleared before the two pixels are
    // set.
    PatBlt(dc, 0, 0, 5, 3, WHITENESS);
    SetPixel(dc, 1, 1, RGB(200, 30, 30));
    SetPixel(dc, 3, 2, RGB(30, 30, 200));
    SelectObject(dc, first);
    for (WORD bitCount : {1, 4, 8, 16, 24, 32}) {
        // Room for the 40-byte header, the largest colour table (256 entries of 4 bytes) and 12
        // bytes more. It is zeroed and made afresh for each depth, so no colours are carried over
        // from the last one.
        std::vector<BYTE> info(40 + 256 * 4 + 12, 0);
        auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
        // The header tells GetDIBits which format to produce. Only the 8-bit picture has a
        // negative height, which stores its top row first, and only the 16-bit one uses
        // BI_BITFIELDS, where colour masks follow the header.
        bi->bmiHeader = {40, 5,        bitCount == 8 ? -3 : 3,
                         1,  bitCount, bitCount == 16 ? DWORD(BI_BITFIELDS) : BI_RGB,
                         0,  0,        0,
                         0,  0};
        // Rows are rounded up to whole 4-byte units, times three rows. At 1 bit, (5 + 31) / 32 = 1
        // unit gives 4 bytes a row and 12 in all; at 24 bits, (120 + 31) / 32 = 4 units give 16 a
        // row and 48 in all.
        std::vector<BYTE> bits(((5 * bitCount + 31) / 32) * 4 * 3);
        GetDIBits(dc, picture, 0, 3, bits.data(), bi, DIB_RGB_COLORS);
        // Bytes between header and bits: 4 for each colour up to 8 bits, so 8, 64 or 1024; three
        // 4-byte masks at 16 bits; nothing at 24 and 32.
        const size_t table = bitCount <= 8 ? (size_t(4) << bitCount) : bitCount == 16 ? 12 : 0;
        std::vector<BYTE> seed = {0, 3};
        // Copies only the part of the buffer that this format uses, so the bits follow the table
        // directly.
        seed.insert(seed.end(), info.begin(), info.begin() + 40 + table);
        seed.insert(seed.end(), bits.begin(), bits.end());
        Write("fuzz_dib_functions", std::to_string(bitCount) + "-bit.dib", seed);
    }
    DeleteObject(picture);
    DeleteDC(dc);
}

// ---- Stored archives: each stored class as a new object stores it, after the byte that picks the
// class; the arrays, the curve, the extract definitions and the method set also with elements, and a
// report method and a sample set method with what they hold

// A seed that would not load, or would load as something else, is no seed: the writer stops.
void WriteArchive(size_t index, const CObject& object, const std::string& what) {
    // The class is stored as one byte, so the index must stay below 256; the list's 156 classes
    // fit.
    std::vector<BYTE> seed = {static_cast<BYTE>(index)};
    const std::vector<BYTE> archive = MethodStore::ToArchive(object);
    CString error;
    CObject* loaded = MethodStore::FromArchive(archive, zvr::fuzz::StoredClasses()[index], error);
    // Loading alone is not enough: the loaded object must also store to the very same bytes, which
    // catches a value that is lost or changed on the way. This runs before the file is written, so
    // a failing seed leaves no new file, though earlier ones stay.
    if (!loaded || MethodStore::ToArchive(*loaded) != archive) {
        std::fprintf(stderr, "fuzz_seeds: %s does not load back: %s\n", what.c_str(),
                     static_cast<LPCTSTR>(error));
        std::exit(1);
    }
    delete loaded;
    seed.insert(seed.end(), archive.begin(), archive.end());
    Write("fuzz_archive_load", std::to_string(index) + "-" + what + ".ar", seed);
}

// Finds the position by comparing addresses, so callers need no fixed numbers that would go stale
// when the list changes. The search has no end test: the class asked for must be in StoredClasses,
// as RptMethod and SampleSetMethod are.
size_t ClassIndex(const CRuntimeClass* wanted) {
    const auto& classes = zvr::fuzz::StoredClasses();
    size_t i = 0;
    while (classes[i] != wanted)
        ++i;
    return i;
}

// Returns a new definition that nothing here deletes; the callers hand it to the group object they
// build around it. The name and the size are the only values set, the rest being what the
// constructor gives.
template <class D> D* SizedDef(const char* name) {
    auto* def = new D(name);
    def->m_size = CSize(7500, 2000);
    return def;
}

// The two callers pass different ids, captions and sums (30631 with 1, 30632 with 3), so the
// table's ordinary column and its extra column differ in the stored bytes.
FieldCol PeakColumn(UINT id, const char* caption, int sum) {
    const FieldDef field(id, FieldDef::Double, 0, "peak", "value", caption);
    FieldCol col(&field);
    col.m_sums.Add(new SumDef(sum));
    return col;
}

// A report method whose body holds a block nesting a further block, and a peak table with an
// extra column; its header holds a text.
void ReportMethod() {
    RptMethod method("Seed report");
    // Blocks are built from the inside out. The body ends up with two groups: the outer block,
    // holding a text and then the inner block with its own text, and the peak table.
    auto* inner = new GrpComposite(SizedDef<DefComposite>("Inner block"));
    inner->AddChild(new GrpText(SizedDef<DefText>("Deep text")));
    auto* outer = new GrpComposite(SizedDef<DefComposite>("Outer block"));
    outer->AddChild(new GrpText(SizedDef<DefText>("Child text")));
    outer->AddChild(inner);
    method.Groups(RptMethod::Body).Add(outer);
    auto* table = SizedDef<DefTable>("Peak table");
    const FieldCol area = PeakColumn(30631, "Area", 1);
    table->GetColDefs().Add(new ColDef(&area, 1, 0, 0, -1));
    table->m_extraCol = PeakColumn(30632, "Total area", 3);
    // The extra column is set together with its flag, so the archive holds both the column and the
    // mark that it is there.
    table->m_extraColPresent = 1;
    method.Groups(RptMethod::Body).Add(new GrpTable(table));
    method.Groups(RptMethod::Header).Add(new GrpText(SizedDef<DefText>("Header text")));
    WriteArchive(ClassIndex(RUNTIME_CLASS(RptMethod)), method, "RptMethod-blocks-table");
}

// A sample set method with a bath of one component and two lines.
void SampleSetMethodWithLines() {
    SampleSetMethod method("Seed sample set");
    // A reference into the method's own baths, so what is set through it is what gets stored.
    DissolutionBath& bath = method.m_baths[SampleSetMethod::BathA];
    bath.m_present = 1;
    bath.m_rows.emplace_back("Caffeine", 100.0f, 30.0f, 80.0f);
    bath.m_times = {5.0f, 15.0f, 30.0f};
    // The two lines differ only in their vial; function and volume are the same.
    for (const char* vial : {"1:A,1", "1:A,2"}) {
        auto* line = new SampleSetLine;
        line->m_vial = vial;
        line->m_function = "Inject Samples";
        line->m_volume = 10.0;
        method.m_lines.Add(line);
    }
    WriteArchive(ClassIndex(RUNTIME_CLASS(SampleSetMethod)), method, "SampleSetMethod-lines");
}

void Archives() {
    const auto& classes = zvr::fuzz::StoredClasses();
    // One object serves up to two seeds: it is stored first as created, then, for some classes,
    // filled and stored again under a name with a suffix, such as "24-CalCurve.ar" and
    // "24-CalCurve-points.ar". Each listed class must therefore be able to create an object
    // without arguments.
    for (size_t i = 0; i < classes.size(); ++i) {
        CObject* object = const_cast<CRuntimeClass*>(classes[i])->CreateObject();
        WriteArchive(i, *object, classes[i]->m_lpszClassName);
        if (auto* curve = dynamic_cast<CalCurve*>(object)) {
            curve->AddPoint(1, 2);
            curve->AddPoint(3, 5, 0.5);
            WriteArchive(i, *curve, "CalCurve-points");
        } else if (auto* columns = dynamic_cast<ColDefs*>(object)) {
            columns->Add(new ColDef);
            columns->Add(new ColDef);
            // This asks for the exact class, unlike the casts around it, so that a class derived
            // from MObArray would not be given these mixed elements.
            WriteArchive(i, *columns, "ColDefs-two");
        } else if (object->GetRuntimeClass() == RUNTIME_CLASS(MObArray)) {
            auto* array = static_cast<MObArray*>(object);
            // Two elements of different classes, so the array is tested with more than one kind of
            // object in it.
            array->Add(new CurvePoint(1, 2));
            array->Add(new SumDef);
            WriteArchive(i, *array, "MObArray-two");
        } else if (auto* table = dynamic_cast<DefExtractTable*>(object)) {
            table->m_extracts.Add(new SpectExtract(2.5, 0.1));
            table->m_extracts.Add(new SpectExtract(7.0));
            WriteArchive(i, *table, "DefExtractTable-two");
        } else if (auto* plot = dynamic_cast<DefExtractPlot*>(object)) {
            plot->m_chromExtracts.Add(new ChromExtract(1, 210.0, 230.0, 400.0));
            plot->m_spectExtracts.Add(new SpectExtract(4.0));
            WriteArchive(i, *plot, "DefExtractPlot-two");
        } else if (object->GetRuntimeClass() == RUNTIME_CLASS(MethSet)) {
            auto* set = static_cast<MethSet*>(object);
            set->m_lines.Add(new MethSetLine("Processing", "Assay", "PDA 254"));
            set->m_channels.Add(new Chan2DDerived(Chan2DDerived::Spectral, 1, 250.0, 260.0, 0.0));
            set->m_gpcSets.Add(new GpcChannelSet);
            WriteArchive(i, *set, "MethSet-lines");
        }
        delete object;
    }
    // These two need nested contents that a newly created object lacks, so they are built by hand
    // after the loop.
    ReportMethod();
    SampleSetMethodWithLines();
}

// ---- Plot definitions: the default one and a few that switch on what a plot can draw

void PlotDefinitions() {
    // The change is a plain function pointer, which a lambda converts to only if it captures
    // nothing; a new variant must work on its argument alone.
    struct Variant {
        const char* name;
        void (*change)(DrawDef2D&);
    } variants[] = {
        {"default", [](DrawDef2D&) {}},
        {"markers-grid",
         [](DrawDef2D& d) {
             d.m_points = 1;
             d.m_grid = 1;
             d.m_markerSizes[1] = 40;
             d.m_markerPens[0].lopnWidth.x = 5;
         }},
        {"turned-stacked",
         [](DrawDef2D& d) {
             d.m_rotation = 1;
             d.m_multiCurve = 1;
             d.m_xTitle = "Time";
             d.m_yTitle = "mAU";
         }},
        {"z-offset",
         [](DrawDef2D& d) {
             d.m_zOffsetOn = 1;
             d.m_zGrid = 1;
             d.m_zAngle = 30;
             d.m_limits = FRect(1, 2, 9, -2);
         }},
    };
    for (const Variant& v : variants) {
        // A fresh definition for each variant keeps changes from adding up. The archive is written
        // without a class byte, since the plot target loads all its bytes as a DrawDef2D.
        DrawDef2D def;
        v.change(def);
        Write("fuzz_plot_draw", std::string(v.name) + ".ar", MethodStore::ToArchive(def));
    }
}

// ---- Database rows: no change, and one change of each kind (the target's input records). The table
// byte counts the main tables by name, then the libraries': 2 calpoint, 3 chrom3d, 21 peak, 27 result,
// 31 spectrum, 33 sweepcurve, 47 the mass-spectral library, 48 the UV library.

void DatabaseRows() {
    const std::string target = "fuzz_database_rows";
    // No bytes at all means no records, hence no change.
    Write(target, "unchanged.rows", {});
    Write(target, "blob.rows", {3, 5, 0, 3, 5, 1, 2, 3, 4, 5});
    Write(target, "null.rows", {21, 3, 1, 4});
    Write(target, "integer.rows", {27, 1, 2, 0, 4, 0xFF, 0xFF, 0xFF, 0x7F});
    Write(target, "real.rows", {2, 2, 0, 1, 8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0x7F});
    Write(target, "text.rows", {33, 4, 0, 2, 3, '-', '1', 'e'});
    // A spectrum's x values as one infinite double, a chemical structure, a library spectrum's
    // point count.
    Write(target, "spectrum.rows", {31, 9, 0, 3, 8, 0, 0, 0, 0, 0, 0, 0xF0, 0x7F});
    const std::string structure = "C,0,0;O,1e300,-7|0-1:3;1-0:9";
    // The fifth byte gives the number of bytes that follow, here 28. It is a single byte, so the
    // structure text must stay under 256 characters.
    std::vector<BYTE> record = {47, 6, 0, 3, static_cast<BYTE>(structure.size())};
    record.insert(record.end(), structure.begin(), structure.end());
    Write(target, "structure.rows", record);
    Write(target, "library.rows", {48, 4, 1, 0, 4, 0xFF, 0xFF, 0xFF, 0x7F});
}

// ---- Host resource files

void WriteText(const std::string& target, const std::string& name, const std::string& text) {
    // Writes the characters alone, without a closing NUL; line ends stay single because Write
    // works in binary mode.
    Write(target, name, std::vector<BYTE>(text.begin(), text.end()));
}

void ResourceFiles() {
    // The doubled backslashes leave escapes in the file itself, so the string resource also
    // exercises their reading. Of the menu's three END lines, the first closes "More", the second
    // "Table" and the third the menu.
    WriteText("fuzz_resource_file", "kinds.txt",
              "# One of each kind\n"
              "STRING 1 \"Peak \\\"%s\\\"\\tarea\"\n"
              "CURSOR 2\n"
              "MENU 3\n"
              "  POPUP \"Table\" 0x8\n"
              "    ITEM 4 \"&Copy\"\n"
              "    SEPARATOR\n"
              "    POPUP \"More\"\n"
              "      ITEM 5 \"Sort\" 0x1|0x2\n"
              "    END\n"
              "  END\n"
              "END\n"
              "DIALOG 6 0 0 200 120\n"
              "  STYLE 0x50000000|0x00C00000\n"
              "  CAPTION \"Field\"\n"
              "  FONT 8 \"Sans\"\n"
              "  CONTROL 7 \"EDIT\" 0x50810080 0x200 7 9 100 14 \"\"\n"
              "END\n");
    std::string deep = "MENU 1\n";
    for (int i = 0; i < 40; ++i)
        deep += "POPUP \"p\"\n";
    deep += "ITEM 2 \"x\"\n";
    // One END more than there are popups: 40 close the popups and the last closes the menu itself.
    for (int i = 0; i <= 40; ++i)
        deep += "END\n";
    WriteText("fuzz_resource_file", "deep-menu.txt", deep);
}

} // namespace

// ---- Report-group lists: one list of each kind, and a column list holding a stranger

void RptGrpLists() {
    // These objects live on the stack. That works because the lists below hold only pointers and
    // CObArray does not delete its elements.
    const FieldDef area(30631, FieldDef::Double, 0, "Peak", "area", "Area");
    FieldCol column(&area, 57);
    column.m_sums.Add(new SumDef(3));
    SumDef sum(2);
    FieldOrder order(&area, 57);
    FieldSum legend(&area, 57);
    // One row for each kind, in the order of RptGrpList's kinds, with null where a row has one
    // item. The names below follow the same order. The first row adds the legend's FieldSum to a
    // column, which makes it the mixed list.
    CObject* lists[RptGrpList::KindCount][2] = {
        {&column, &legend}, {&sum, nullptr}, {&order, nullptr}, {&legend, nullptr}};
    const char* names[] = {"columns-and-legend", "summary", "order", "legend"};
    for (int kind = 0; kind < RptGrpList::KindCount; ++kind) {
        CObArray items;
        for (CObject* item : lists[kind])
            if (item)
                items.Add(item);
        CMemFile file;
        RptGrpList::Write(file, items);
        // The length is read before Detach, which hands over the block and leaves the file empty.
        // The block is then ours and was allocated with malloc, so it is released with free once
        // copied.
        const DWORD length = file.GetLength();
        BYTE* block = file.Detach();
        // The kind is below KindCount, so the target's remainder gives back the same kind.
        std::vector<BYTE> seed = {static_cast<BYTE>(kind)};
        seed.insert(seed.end(), block, block + length);
        std::free(block);
        Write("fuzz_rpt_grp_list", std::to_string(kind) + "-" + names[kind] + ".ar", seed);
    }
}

// Exits with 2 on a wrong argument count, 1 when an archive does not load back (from within
// WriteArchive) and 0 when all seeds are written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
        return 2;
    }
    g_corpus = argv[1];
    Metafiles();
    Dibs();
    Archives();
    PlotDefinitions();
    DatabaseRows();
    ResourceFiles();
    RptGrpLists();
    return 0;
}
