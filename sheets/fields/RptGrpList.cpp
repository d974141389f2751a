/*
 * Moves typed object lists between pages through archives, whatever the carrier. Write and the
 * file form of Read are the two ends; Copy puts Write's output on the clipboard, while Paste and
 * the data-object form of Read find the kind's format and hand its file to the first Read. The
 * kind selects both the format name and the element class that is accepted.
 */
#include "sheets/fields/RptGrpList.h"

#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/FieldSum.h"
#include "platform/framework/fields/SumDef.h"
#include "platform/framework/types/MObArray.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/mfc/objects/CException.h"
#include "platform/mfc/objects/CFile.h"
#include "platform/mfc/transfer/COleDataObject.h"
#include "platform/mfc/transfer/COleDataSource.h"
#include "platform/win32/kernel/Atom.h"

#include <memory>

namespace {

constexpr int kGrpListArchiveBuffer = 4096;
constexpr UINT kClipboardGrowth = 4096; // bytes the clipboard's shared file grows by

struct KindInfo {
    LPCTSTR name;
    const CRuntimeClass* element;
};

const KindInfo& Info(RptGrpList::Kind kind) {
    // Indexed by Kind, so the rows must keep the enum's order.
    static const KindInfo kinds[RptGrpList::KindCount] = {
        {"Rpt Grp Column List", RUNTIME_CLASS(FieldCol)},
        {"Rpt Grp Column Summary List", RUNTIME_CLASS(SumDef)},
        {"Rpt Grp Order List", RUNTIME_CLASS(FieldOrder)},
        {"Rpt Grp Legend List", RUNTIME_CLASS(FieldSum)},
    };
    return kinds[kind];
}

} // namespace

LPCTSTR RptGrpList::FormatName(Kind kind) {
    return Info(kind).name;
}

UINT RptGrpList::Format(Kind kind) {
    // Windows returns the same number for the same name, so repeated calls agree, across processes
    // too.
    return RegisterClipboardFormat(Info(kind).name);
}

const CRuntimeClass* RptGrpList::ElementClass(Kind kind) {
    return Info(kind).element;
}

void RptGrpList::Write(CFile& file, const CObArray& items) {
    // Made with 0, unlike the owning list in Read: the items remain the caller's.
    MObArray list(0);
    list.Append(items);
    CArchive ar(&file, CArchive::store, kGrpListArchiveBuffer);
    list.Serialize(ar);
    // Flushes the archive's buffer; Copy detaches the memory right afterwards.
    ar.Close();
}

BOOL RptGrpList::Read(CFile& file, Kind kind, MObArray& items) {
    // Read as an owning list: every element is an object of its own, never one referred to
    // twice, so that each can be kept or freed once.
    MObArray read(1);
    try {
        CArchive ar(&file, CArchive::load, kGrpListArchiveBuffer);
        read.Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    const CRuntimeClass* wanted = ElementClass(kind);
    for (int i = 0; i < read.GetSize(); ++i) {
        CObject* element = read.GetAt(i);
        if (element && element->GetRuntimeClass() == wanted) {
            items.Add(element);
            // Clearing the slot hands the element over; otherwise the owning list would free it on
            // return while `items` still held it.
            read.SetAt(i, nullptr);
        }
    }
    return TRUE;
}

BOOL RptGrpList::Offers(COleDataObject& data, Kind kind) {
    return data.IsDataAvailable(static_cast<CLIPFORMAT>(Format(kind)));
}

BOOL RptGrpList::Read(COleDataObject& data, Kind kind, MObArray& items) {
    std::unique_ptr<CFile> file(data.GetFileData(static_cast<CLIPFORMAT>(Format(kind))));
    return file && Read(*file, kind, items);
}

BOOL RptGrpList::Paste(Kind kind, MObArray& items) {
    COleDataObject data;
    return data.AttachClipboard() && Read(data, kind, items);
}

BOOL RptGrpList::Copy(const CObArray& items, Kind kind) {
    CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE, kClipboardGrowth);
    Write(file, items);
    HGLOBAL block = file.Detach();
    if (!block)
        return FALSE;
    auto* source = new COleDataSource;
    source->CacheGlobalData(static_cast<CLIPFORMAT>(Format(kind)), block);
    // The clipboard now holds the data source, so it is not deleted here.
    source->SetClipboard();
    return TRUE;
}
