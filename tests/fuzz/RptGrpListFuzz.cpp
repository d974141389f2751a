// Reads any bytes as a report-group list of one of the four kinds (the first byte picks which),
// as a drop or a paste hands them over. What is kept is of the kind's exact class, writes and
// reads back to as many elements, and is freed without a leak.
#include "platform/framework/types/MObArray.h"
#include "platform/mfc/objects/CFile.h"
#include "sheets/fields/RptGrpList.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const auto kind = static_cast<RptGrpList::Kind>(data[0] % RptGrpList::KindCount);
    std::vector<BYTE> bytes(data + 1, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    MObArray kept(1);
    if (!RptGrpList::Read(file, kind, kept)) {
        Check(kept.GetSize() == 0);
        return 0;
    }
    for (int i = 0; i < kept.GetSize(); ++i)
        Check(kept.GetAt(i)->GetRuntimeClass() == RptGrpList::ElementClass(kind));
    CMemFile written;
    RptGrpList::Write(written, kept);
    written.SeekToBegin();
    MObArray again(1);
    Check(RptGrpList::Read(written, kind, again));
    Check(again.GetSize() == kept.GetSize());
    return 0;
}
