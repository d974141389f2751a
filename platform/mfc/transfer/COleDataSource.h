// COleDataSource: data offered in several formats at once, on the clipboard or for a drag. A format is
// either cached (a global block the source owns) or rendered when someone asks for it, through
// OnRenderData, OnRenderGlobalData and OnRenderFileData in that order.
//
// On the clipboard the source belongs to the clipboard: a hidden owner window renders its delayed
// formats and deletes it when the clipboard is emptied by anyone else. A drag (DoDragDrop) runs a loop
// on the thread's queue: mouse input moves the drag over the registered drop targets, a button release
// drops, Escape cancels, and a script that runs out cancels too, so tests drive drags with the input
// script as a user would.
#pragma once

#include "platform/mfc/transfer/AfxOle.h"
#include "platform/mfc/windows/CWnd.h"

#include <vector>

class CFile;
class COleDataObject;

// The source side of a drag: whether to go on, drop or cancel.
class COleDropSource : public CCmdTarget {
    DECLARE_DYNAMIC(COleDropSource)
public:
    enum Answer { Continue = 0, Drop = 1, Cancel = 2 };
    // Escape cancels; a released mouse button drops.
    virtual Answer QueryContinueDrag(BOOL escapePressed, DWORD keyState);
};

class COleDataSource : public CCmdTarget {
    DECLARE_DYNAMIC(COleDataSource)
public:
    COleDataSource() = default;
    ~COleDataSource() override;
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    // The source takes the block.
    void CacheGlobalData(CLIPFORMAT format, HGLOBAL block, LPFORMATETC formatEtc = nullptr);
    void DelayRenderData(CLIPFORMAT format, LPFORMATETC formatEtc = nullptr);
    void DelayRenderFileData(CLIPFORMAT format, LPFORMATETC formatEtc = nullptr);
    void Empty();

    // Puts every format on the clipboard; the clipboard owns the source from now on (it is deleted
    // even when this fails).
    void SetClipboard();
    // Renders every delayed format of the clipboard's source now, and lets the source go: the
    // clipboard keeps what it rendered.
    static void FlushClipboard();
    // The effect of the drop, DROPEFFECT_NONE when cancelled or refused.
    DROPEFFECT DoDragDrop(DWORD allowedEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                          LPCRECT startRect = nullptr, COleDropSource* dropSource = nullptr);

    // What a data object asks: the formats in the order they were offered, and one format's data.
    BOOL HasFormat(CLIPFORMAT format) const;
    const std::vector<FORMATETC>& GetFormats() const { return m_formats; }
    // A block of the format's data that the caller owns; null when it cannot be had or is no block.
    HGLOBAL GetGlobalData(CLIPFORMAT format);
    // The format's data in the medium it was rendered in, the caller's to release (ReleaseStgMedium).
    BOOL GetData(CLIPFORMAT format, LPSTGMEDIUM medium);

protected:
    virtual BOOL OnRenderData(LPFORMATETC formatEtc, LPSTGMEDIUM medium);
    virtual BOOL OnRenderGlobalData(LPFORMATETC formatEtc, HGLOBAL* block);
    virtual BOOL OnRenderFileData(LPFORMATETC formatEtc, CFile* file);

private:
    struct Cached {
        CLIPFORMAT format;
        HGLOBAL block;
    };
    void Offer(CLIPFORMAT format, LPFORMATETC formatEtc);

    std::vector<FORMATETC> m_formats;
    std::vector<Cached> m_cached; // owned blocks
};

// A copy of a global block; null for null or on failure.
HGLOBAL ZvrCopyGlobal(HGLOBAL block);
// A copy of data as the clipboard holds it in a format, in the medium of that format: an enhanced
// metafile, a metafile picture with its own metafile, or a global block. FALSE when it cannot be had.
BOOL ZvrCopyClipboardData(CLIPFORMAT format, HANDLE data, LPSTGMEDIUM medium);
// The handle a medium holds.
HANDLE ZvrHandleOf(const STGMEDIUM& medium);
