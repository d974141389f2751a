/*
 * Records drawing into an enhanced metafile and hands it over on closing. Begin attaches the
 * recording DC for both kinds, End detaches and closes it, and m_oldStyle decides which of Close
 * and CloseEnhanced may do so; the other returns null and leaves the recording running.
 */
#include "platform/mfc/drawing/CMetaFileDC.h"

#include <vector>

IMPLEMENT_DYNAMIC(CMetaFileDC, CDC)

CMetaFileDC::~CMetaFileDC() {
    // A metafile never closed is discarded with its DC.
    if (m_hDC)
        DeleteEnhMetaFile(End());
}

BOOL CMetaFileDC::Begin(CDC* refDC, LPCTSTR fileName, LPCRECT frame, LPCTSTR description, size_t size) {
    if (m_hDC)
        return FALSE;
    HDC reference = refDC ? (refDC->m_hAttribDC ? refDC->m_hAttribDC : refDC->m_hDC) : nullptr;
    HDC hdc = CreateEnhMetaFileBounded(reference, fileName, frame, description, description ? size : 0);
    if (!hdc)
        return FALSE;
    Attach(hdc); // output and attribute DC alike
    return TRUE;
}

BOOL CMetaFileDC::CreateEnhanced(CDC* refDC, LPCTSTR fileName, LPCRECT frame, LPCTSTR description) {
    constexpr size_t kLongest = 0x10000;
    return Begin(refDC, fileName, frame, description, kLongest);
}

// The old format is made from an enhanced recording when the metafile is closed.
BOOL CMetaFileDC::Create(LPCTSTR fileName) {
    if (!Begin(nullptr, nullptr, nullptr, nullptr, 0))
        return FALSE;
    m_oldStyle = true;
    m_oldStylePath = fileName ? fileName : "";
    return TRUE;
}

HENHMETAFILE CMetaFileDC::End() {
    // When nothing is being recorded there is no handle to detach, so a second close returns null.
    HDC hdc = Detach();
    return hdc ? CloseEnhMetaFile(hdc) : nullptr;
}

HENHMETAFILE CMetaFileDC::CloseEnhanced() {
    if (m_oldStyle)
        return nullptr;
    return End();
}

HMETAFILE CMetaFileDC::Close() {
    if (!m_oldStyle)
        return nullptr;
    m_oldStyle = false;
    HENHMETAFILE emf = End();
    // Asked with no buffer, the call returns only the size needed; the second call must fill
    // exactly that many bytes.
    UINT size = emf ? GetWinMetaFileBits(emf, 0, nullptr, MM_ANISOTROPIC, nullptr) : 0;
    std::vector<BYTE> bits(size);
    HMETAFILE mf = nullptr;
    if (size && GetWinMetaFileBits(emf, size, bits.data(), MM_ANISOTROPIC, nullptr) == size)
        mf = SetMetaFileBitsEx(size, bits.data());
    DeleteEnhMetaFile(emf);
    if (mf && !m_oldStylePath.empty()) {
        // The copy on disk replaces the one in memory, whose handle is deleted; if the copy fails,
        // the caller gets null.
        HMETAFILE onDisk = CopyMetaFile(mf, m_oldStylePath.c_str());
        DeleteMetaFile(mf);
        mf = onDisk;
    }
    return mf;
}

void CMetaFileDC::SetAttribDC(HDC hDC) {
    CDC::SetAttribDC(hDC ? hDC : m_hDC);
}
