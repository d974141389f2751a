#include "host/reportmethods/DemoPlates.h"

#include "platform/datamodel/methods/Method.h"

#include <string>
#include <vector>

namespace zvr::host {

namespace {

// The standard footprint of a micro-plate, millimetres.
constexpr float kPlateWidth = 127.76f;
constexpr float kPlateHeight = 85.48f;

struct MicroPlateSize {
    int wells;
    int rows;
    int columns;
    float pitch;
    float leftOffset; // to the first column's centre
    float topOffset;  // to the first row's centre
    float diameter;
};

constexpr MicroPlateSize kMicroPlates[] = {
    {96, 8, 12, 9.0f, 14.38f, 11.24f, 6.9f},
    {384, 16, 24, 4.5f, 12.13f, 8.99f, 3.6f},
    {1536, 32, 48, 2.25f, 11.005f, 7.865f, 1.7f},
};

constexpr const char* kTrayNames[] = {"", "Five carousels", "48-vial tray", "96-vial tray",
                                      "100-vial ring tray"};

// Every well at a position where the pattern says so gets a line: standards down the first
// column, samples in a checkered block, the rest left empty.
bool StoreRun(const PlateDef& plate, const std::vector<CString>& wells, int projectId) {
    SampleSetMethod method(CString("Run on ") + plate.m_name);
    for (size_t i = 0; i < wells.size(); ++i) {
        auto* line = new SampleSetLine;
        line->m_vial = plate.m_name + ":" + wells[i];
        const bool standard = i % 7 == 0;
        line->m_function = standard ? "Inject Standards" : "Inject Samples";
        line->m_sampleName.Format(standard ? "Standard %d" : "Sample %d", static_cast<int>(i + 1));
        line->m_volume = 10.0;
        line->m_runTime = 12.0;
        method.m_lines.Add(line);
    }
    return method.Store(projectId) != 0;
}

CString RowColumn(int row, int column) {
    CString well;
    well.Format("%s,%d", static_cast<LPCTSTR>(PlateDef::MakeLabel(row)), column);
    return well;
}

// Wells in use on a micro-plate: the first column, then every other well of the top half.
std::vector<CString> MicroPlateWells(const PlateDef& plate) {
    std::vector<CString> wells;
    for (int row = 1; row <= plate.m_rows; ++row) {
        wells.push_back(RowColumn(row, 1));
    }
    for (int row = 1; row <= plate.m_rows / 2; ++row) {
        for (int column = 2 + row % 2; column <= plate.m_columns * 2 / 3; column += 2) {
            wells.push_back(RowColumn(row, column));
        }
    }
    return wells;
}

// Positions in use on a tray: the first two thirds, leaving every fifth empty.
std::vector<CString> TrayWells(int positions) {
    std::vector<CString> wells;
    for (int p = 1; p <= positions * 2 / 3; ++p) {
        if (p % 5 != 0) {
            wells.push_back(std::to_string(p).c_str());
        }
    }
    return wells;
}

bool StoreWithRun(PlateDef plate, const std::vector<CString>& wells, int projectId) {
    return plate.Store(projectId) != 0 && StoreRun(plate, wells, projectId);
}

} // namespace

PlateDef MicroPlate(int wells) {
    PlateDef plate;
    for (const MicroPlateSize& size : kMicroPlates) {
        if (size.wells != wells) {
            continue;
        }
        plate.m_name.Format("%d wells", wells);
        plate.m_width = kPlateWidth;
        plate.m_height = kPlateHeight;
        plate.m_rows = size.rows;
        plate.m_columns = size.columns;
        plate.m_rowPitch = plate.m_colPitch = size.pitch;
        plate.m_leftOffset = size.leftOffset;
        plate.m_topOffset = size.topOffset;
        plate.m_wellDiameter = size.diameter;
        plate.m_rowLetters = plate.m_rowColNames = 1;
    }
    return plate;
}

PlateDef Tray(int type) {
    PlateDef plate(type >= PlateDef::MdlB && type <= PlateDef::HP100 ? kTrayNames[type] : "");
    plate.m_type = type;
    return plate;
}

bool AddDemoPlates(int projectId) {
    bool stored = true;
    for (const MicroPlateSize& size : kMicroPlates) {
        const PlateDef plate = MicroPlate(size.wells);
        stored = StoreWithRun(plate, MicroPlateWells(plate), projectId) && stored;
    }
    const int positions[] = {0, 120, 48, 96, 100};
    for (int type = PlateDef::MdlB; type <= PlateDef::HP100; ++type) {
        stored = StoreWithRun(Tray(type), TrayWells(positions[type]), projectId) && stored;
    }
    return stored;
}

} // namespace zvr::host
