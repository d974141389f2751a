// Metafiles that once overflowed, read out of bounds or took many seconds: every one plays everywhere a
// metafile goes, promptly.
#include "tests/fuzz/MetafilePlay.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr double kSlowdown = 4; // the sanitizers' cost
#else
constexpr double kSlowdown = 1;
#endif

TEST(MetafileFindings, EveryOnePlaysEverywhereWithinASecond) {
    const std::filesystem::path folder =
        std::filesystem::path(ZVR_TEST_DATA) / "../../../fuzz/findings/fuzz_metafile_play";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".emf")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<BYTE> bytes{std::istreambuf_iterator<char>(in), {}};
        HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
        ASSERT_NE(emf, nullptr);
        // Processor time, not wall time: a loaded machine must not fail a metafile that plays promptly.
        const std::clock_t start = std::clock();
        EXPECT_TRUE(zvr::fuzz::PlayMetafileEverywhere(emf));
        const double took = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        EXPECT_LT(took, 1.0 * kSlowdown);
        DeleteEnhMetaFile(emf);
        ++files;
    }
    EXPECT_EQ(files, 26);
}

} // namespace
