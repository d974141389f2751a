// The picture page: the picture placed on a report page (a device-independent bitmap or an enhanced
// metafile), loaded from a .bmp or .emf file or pasted from the clipboard, with its file name, size,
// colours and kind, and a sample of it (BitmapSample). Files and clipboard data are untrusted: a picture is
// read and checked whole into a new one, and only a sound one replaces the definition's; anything else is
// refused with a message and the old picture stays.
#pragma once

#include "platform/mfc/dialogs/CBitmapButton.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "sheets/MPreviewPage.h"

#include <memory>
#include <vector>

class DefBitmap;

// The sample area of the picture page: the picture at its natural size in the top-left corner, squeezed
// into the area when larger, inside a sunken edge.
class BitmapSample : public CWnd {
    DECLARE_DYNAMIC(BitmapSample)
public:
    BitmapSample() = default;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);

    DECLARE_MESSAGE_MAP()
};

class PgBitmap : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgBitmap)
public:
    ~PgBitmap() override;

    BOOL OnSetActive() override;

    // Reads the file at `path` as a picture of `kind` (DefBitmap::Kind) and, when it is sound, makes it the
    // definition's; otherwise says why and keeps the old one. Nonzero on success.
    BOOL OpenPictureFile(LPCTSTR path, int kind);
    // Takes the clipboard's bitmap, else its metafile, the same way. Nonzero when a picture was taken.
    BOOL PastePicture();

    DefBitmap* Picture() const;
    // The palette of the current bitmap; null without a colour table.
    CPalette* Palette() const { return m_palette.get(); }

protected:
    BOOL OnInitDialog() override;

    void OnLoadBitmap();
    void OnPasteBitmap();
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // The picture becomes the definition's; its palette and texts follow.
    void TakePicture(int kind, std::vector<BYTE>& bytes, LPCTSTR fileName);
    void InitPalette();
    void UpdatePictureInfo(LPCTSTR fileName);

    std::unique_ptr<CPalette> m_palette;
    BitmapSample m_sample;
    UINT_PTR m_nTimer = 0;
    CBitmapButton m_paste;
};
