// Plays any bytes that are accepted as an enhanced metafile everywhere a metafile goes; what the
// recorder writes of them must read back.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/MetafilePlay.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(size), data);
    if (!emf)
        return 0;
    Check(zvr::fuzz::PlayMetafileEverywhere(emf));
    DeleteEnhMetaFile(emf);
    return 0;
}
