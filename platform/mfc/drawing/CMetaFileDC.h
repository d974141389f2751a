// A device context that records a metafile: an enhanced one (CreateEnhanced, CloseEnhanced) or an
// old-style one (Create, Close), which is recorded enhanced and converted when it is closed.
//
// Drawing goes to the metafile. Queries (text extents, mapping, device caps) are answered by the
// metafile DC itself, which holds every attribute and the reference device's caps; a reference DC
// is only read when recording starts and is never changed by drawing into the metafile.
#pragma once

#include "platform/mfc/drawing/CDC.h"
#include "platform/win32/metafile/EnhMetaFile.h"

#include <string>

class CMetaFileDC : public CDC {
    DECLARE_DYNAMIC(CMetaFileDC)

public:
    CMetaFileDC() = default;
    ~CMetaFileDC() override;

    BOOL Create(LPCTSTR fileName = nullptr);
    BOOL CreateEnhanced(CDC* refDC, LPCTSTR fileName, LPCRECT frame, LPCTSTR description);
    // A description in an array is read no further than the array (see CreateEnhMetaFile).
    template <size_t N>
    BOOL CreateEnhanced(CDC* refDC, LPCTSTR fileName, LPCRECT frame, const char (&description)[N]) {
        return Begin(refDC, fileName, frame, description, N);
    }
    HMETAFILE Close();
    HENHMETAFILE CloseEnhanced();

    // Another attribute DC may be given; none means the metafile DC answers for itself.
    void SetAttribDC(HDC hDC) override;

private:
    BOOL Begin(CDC* refDC, LPCTSTR fileName, LPCRECT frame, LPCTSTR description, size_t size);
    HENHMETAFILE End();

    bool m_oldStyle = false;
    std::string m_oldStylePath;
};
