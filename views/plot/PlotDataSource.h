// PlotDataSource: a plot leaving the program, on the clipboard or in a drag. It renders on demand, from
// one enhanced metafile of the plot, the metafile itself, an old-style metafile picture, the metafile
// as a dropped file and the plot's text. The source owns that metafile until it is deleted and hands
// out copies, so the receivers may ask for the formats in any order and free what they got.
#pragma once

#include "platform/mfc/objects/CString.h"
#include "platform/mfc/transfer/COleDataSource.h"

class PlotDrawable;

class PlotDataSource : public COleDataSource {
public:
    // The metafile is drawn from the plot on the first request; emf 1 drops an enhanced metafile file,
    // 0 an old-style one.
    PlotDataSource(PlotDrawable* drawable, int emf);
    // Takes the metafile.
    explicit PlotDataSource(HENHMETAFILE metafile);
    ~PlotDataSource() override;

    // Offers the plot for delayed rendering: the enhanced metafile and the metafile picture, and for a
    // drag the dropped file and the text as well.
    void DelayRenderPlot(BOOL drag);
    // The copy command: the plot goes on the clipboard, rendered at once so that it outlives the plot.
    static void CopyToClipboard(PlotDrawable* drawable);

    static constexpr UINT DescriptionString = 5050; // the second line of the metafile's description
    static constexpr const char* EmfFileName = "zvrplot.emf";
    static constexpr const char* WmfFileName = "zvrplot.wmf";

protected:
    BOOL OnRenderData(LPFORMATETC formatEtc, LPSTGMEDIUM medium) override;

private:
    // The plot as an enhanced metafile, drawn once.
    BOOL MakeMetaFile();
    BOOL RenderText(LPSTGMEDIUM medium);
    BOOL RenderPicture(LPSTGMEDIUM medium);
    BOOL RenderDrop(LPSTGMEDIUM medium);
    // The metafile in the old format, mapped anisotropically; null on failure.
    static HMETAFILE CreateWinMetaFile(HENHMETAFILE const& metafile);
    // Makes the file empty in the user's own temporary folder; its path, or FALSE.
    static BOOL CreateTempFile(const CString& name, CString& path);
    // The CF_HDROP record naming one file.
    static HGLOBAL CreateHDrop(const CString& path);

    HENHMETAFILE m_metafile = nullptr; // owned
    PlotDrawable* m_drawable = nullptr;
    int m_emf = 1;
};
