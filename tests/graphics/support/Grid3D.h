// Test helpers of the 3-D and contour objects: grids built from a function, level definitions
// and a chromatogram holding a given grid.
#pragma once

#include "platform/datamodel/signals/Chrom3D.h"
#include "platform/framework/curves/Itr3D.h"

#include <utility>
#include <vector>

namespace zvr::test {

// A grid of x 0, 1, ... nx - 1 by z 0, 1, ... nz - 1 (or the given axes) whose value at
// (i, j) is f(i, j).
template <class F>
Itr3D Grid(int nx, int nz, F f, double x0 = 0.0, double dx = 1.0, double z0 = 0.0, double dz = 1.0) {
    std::vector<double> x, z, values;
    for (int i = 0; i < nx; ++i)
        x.push_back(x0 + i * dx);
    for (int j = 0; j < nz; ++j)
        z.push_back(z0 + j * dz);
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j)
            values.push_back(f(i, j));
    return Itr3D(new Data1DBuffer(std::move(x)), new Data1DBuffer(std::move(z)), std::move(values));
}

// A level definition of the given class with fixed cut-offs: N + 2 of them for N levels.
template <class Def> Def LevelDef(std::vector<double> cutoffs) {
    Def def;
    def.m_autoLevels = 0;
    def.m_levelCount = static_cast<int>(cutoffs.size()) - 2;
    def.m_cutoffs = std::move(cutoffs);
    return def;
}

// A chromatogram of the given kind holding `grid`.
template <class Kind> class GridChrom : public Kind {
public:
    explicit GridChrom(const Itr3D& grid) { this->m_grid = grid; }
};

} // namespace zvr::test
