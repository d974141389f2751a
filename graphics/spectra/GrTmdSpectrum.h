// GrTmdSpectrum: a mass spectrum drawn as sticks. A hit of the mass-spectral library with a
// stored chemical structure also draws that structure in a corner of the plot area.
#pragma once

#include "graphics/spectra/GrStick.h"

#include <memory>
#include <optional>

class Spectrum;

class GrTmdSpectrum : public GrStick {
    DECLARE_DYNAMIC(GrTmdSpectrum)
public:
    GrTmdSpectrum() = default;
    // A copy shares the spectrum but builds its own structure cache when it draws.
    GrTmdSpectrum(const GrTmdSpectrum& other);
    GrTmdSpectrum& operator=(const GrTmdSpectrum& other);
    ~GrTmdSpectrum() override;

    // The spectrum is borrowed and must outlive the object; `n` and `m` are the first and
    // second integer label values (unset: -2147483648).
    void SetSpectrum(Spectrum* s, int n, int m);
    Spectrum* GetSpectrum() const { return m_spectrum; }
    void SetSpectrumLabel(DrawDef2D* def);

    void Draw(MDC* dc, DrawDef2D* def, int index) override;
    // The structure in its place in the plot area's upper half (alone: the upper-left quarter),
    // or in all of it, shrunk to fit. In a plot that places its labels it never covers data: where
    // the plot's data or titles stand in its place, it moves down or aside to room, or is left out.
    virtual void DrawStructure(MDC* dc, DrawDef2D* def, bool whole);

    // The structure's place when `count` structures share a plot: the `index`-th (from 0) cell
    // of a grid over the plot's upper half, at most MostStructureColumns across.
    static constexpr int MostStructureColumns = 8;
    void SetStructurePlace(int index, int count);
    // Gives every library hit among `grobs` that has a structure its own place, in list order.
    static void SpreadStructures(const Grobs& grobs);

    bool HasStructureCache() const { return m_cache != nullptr; }

protected:
    // A shown structure keeps the plot's upper half to itself: an automatic extent leaves the
    // sticks and their labels in the lower half.
    double RoomAbove(DrawDef2D* def) const override;

private:
    // The structure as the structure library expanded it, built at the first drawing. A structure
    // placed after the plot's data holds it until drawn, which may be after the object is gone.
    struct StructureCache {
        short atoms = -1;
        short bonds = -1;
        HGLOBAL memory = nullptr;
        StructureCache() = default;
        StructureCache(const StructureCache&) = delete;
        StructureCache& operator=(const StructureCache&) = delete;
        ~StructureCache();
    };
    void CopyCommon(const GrTmdSpectrum& other);
    bool ShowsStructure(DrawDef2D* def) const;
    bool HasStructure() const;
    // The cell of the structure's place within the plot area `area`.
    CRect StructureCell(const CRect& area) const;
    // Draws the structure into `box` (device units of `out`), in the sticks' pen.
    static void DrawStructureIn(CDC* out, const CRect& box, const std::optional<LOGPEN>& pen,
                                const StructureCache& structure);

    Spectrum* m_spectrum = nullptr;
    int m_intLabel = -2147483648;
    int m_secondLabel = -2147483648;
    int m_structureIndex = 0;
    int m_structureCount = 1;
    std::shared_ptr<StructureCache> m_cache;
};
