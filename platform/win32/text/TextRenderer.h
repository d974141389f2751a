// Text on a device context: the selected font realised for the DC's mapping, and the painter that
// shows a text call's glyphs on a Cairo context in device units.
#pragma once

#include "platform/win32/gdi/DeviceBackend.h"
#include "platform/win32/text/FontEngine.h"

namespace zvr::win32 {

// The DC's selected font at the DC's scale; none when no face can be found at all. Each thread keeps
// the last font it realised, as texts mostly come one after another in the same font; the font
// handed out is counted by its own thread alone, never by the threads playing other pages.
std::shared_ptr<const ScaledFont> SelectedScaledFont(const DeviceContext& dc);

// Lays a text call out as GDI does: the reference point placed by the text alignment in the frame
// the escapement turns, the glyphs advanced by the call's dx, the text box filled in OPAQUE
// background mode, then underline and strike-out.
class TextRenderer final : public TextPainter {
public:
    static const TextRenderer& Instance();
    void Paint(_cairo* cr, const DeviceContext& dc, const TextCall& call, const RECT* clip) const override;
    bool Plain(_cairo* cr, const DeviceContext& dc, const TextCall& call, const RECT* clip,
               GlyphRun& run) const override;
};

} // namespace zvr::win32
