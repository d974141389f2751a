/*
 * Runs the plot groups through the operations a report relies on: cloning, storing to and loading
 * from an archive, and assignment through the base class. A table of factories hands the first
 * test a fresh group per class. Each definition carries a distinct name, and that name is what
 * shows whether the content survived a copy.
 */
#include "platform/datamodel/definitions/plots/Def3D.h"
#include "platform/datamodel/definitions/plots/DefCalPlot.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/definitions/plots/DefContour.h"
#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/datamodel/definitions/plots/DefSpectraPlot.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSRSDPlot.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSSumPlot.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/mfc/objects/CFile.h"
#include "report/plots/chromatograms/GrpCalPlot.h"
#include "report/plots/chromatograms/GrpChrom.h"
#include "report/plots/spectra/Grp3D.h"
#include "report/plots/spectra/GrpContour.h"
#include "report/plots/spectra/GrpMatchPlot.h"
#include "report/plots/spectra/GrpPurity.h"
#include "report/plots/spectra/GrpSpectraPlot.h"
#include "report/plots/suitability/GrpSSOverallRSD.h"
#include "report/plots/suitability/GrpSSPeakPlot.h"
#include "report/plots/suitability/GrpSSSumPlot.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The definition is allocated with new and passed straight to a group's constructor; nothing here
// deletes it.
template <class Def> Def* Named(const char* name) {
    auto* def = new Def;
    def->m_name = name;
    return def;
}

// Every plot group class, each with a definition of its kind.
std::vector<std::function<RptGrp*()>> AllPlotGroups() {
    // A plot group class missing from this list is not covered by the round-trip test, so add new
    // classes here.
    return {
        [] { return new GrpChrom(Named<DefChrom>("chrom")); },
        [] { return new GrpSpectraPlot(Named<DefSpectraPlot>("spectra")); },
        [] { return new GrpSSRSDPlot(Named<DefSSRSDPlot>("rsd")); },
        [] { return new GrpSSOverallRSD(Named<DefSSOverallRSD>("overall")); },
        [] { return new GrpSSSumPlot(Named<DefSSSumPlot>("summary")); },
        [] { return new GrpSSPeakPlot(Named<DefSSPeakPlot>("peaks")); },
        [] { return new GrpLCCalPlot(Named<DefLCCalPlot>("lc")); },
        [] { return new GrpGPCCalPlot(Named<DefGPCCalPlot>("gpc")); },
        [] { return new Grp3D(Named<Def3D>("3d")); },
        [] { return new GrpContour(Named<DefContour>("contour")); },
        [] { return new GrpPurity(Named<DefPurity>("purity")); },
        [] { return new GrpMatchPlot(Named<DefMatchPlot>("match")); },
    };
}

TEST(RptGrpOf, EveryPlotGroupClonesStoresAndLoadsAsItsOwnClass) {
    for (const auto& make : AllPlotGroups()) {
        std::unique_ptr<RptGrp> group(make());
        const std::string cls = group->GetRuntimeClass()->m_lpszClassName;
        std::unique_ptr<RptGrp> clone(group->Clone());
        EXPECT_STREQ(clone->GetRuntimeClass()->m_lpszClassName, cls.c_str());
        // The clone must hold its own definition with equal content; a shared pointer would fail
        // here even though the names match.
        EXPECT_NE(clone->Def(), group->Def()) << cls;
        EXPECT_EQ(clone->Def()->m_name, group->Def()->m_name) << cls;

        CMemFile file;
        {
            // The inner scope destroys the storing archive before the rewind, so its buffered
            // bytes are in the file when loading starts.
            CArchive ar(&file, CArchive::store);
            ar.WriteObject(group.get());
        }
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        // Only the base class is asked for, so the concrete type has to come from the class
        // recorded in the stream.
        std::unique_ptr<CObject> loaded(ar.ReadObject(RUNTIME_CLASS(RptGrp)));
        ASSERT_TRUE(loaded) << cls;
        EXPECT_STREQ(loaded->GetRuntimeClass()->m_lpszClassName, cls.c_str());
        EXPECT_EQ(static_cast<RptGrp*>(loaded.get())->Def()->m_name, group->Def()->m_name) << cls;
    }
}

TEST(RptGrpOf, AssignmentTakesOnlyAGroupOfTheSameClass) {
    GrpLCCalPlot target(Named<DefLCCalPlot>("target"));
    RptGrp& asBase = target;
    // The mismatched assignment comes first, while the name "target" can still prove that nothing
    // was taken over.
    asBase = GrpGPCCalPlot(Named<DefGPCCalPlot>("other class"));
    EXPECT_EQ(target.Def()->m_name, "target");
    asBase = GrpLCCalPlot(Named<DefLCCalPlot>("same class"));
    EXPECT_EQ(target.Def()->m_name, "same class");
}

} // namespace
