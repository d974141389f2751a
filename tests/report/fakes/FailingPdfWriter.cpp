// A PDF writer library no piece of whose second page can be added; it writes whatever it is asked
// to save, so that a caller that saves after a failed page leaves a file behind.
#include "platform/pdfwriter/IPdfMetafile.h"

#include <algorithm>
#include <cstdio>

namespace {

class FailingWriter final : public IPdfMetafile {
public:
    int AddPage(HENHMETAFILE page, int) override { return AddPiece(page, m_pages + 1, 0); }
    int AddPiece(HENHMETAFILE, int pageNumber, int) override {
        if (pageNumber == 2)
            return 0;
        m_pages = std::max(m_pages, pageNumber);
        return 1;
    }
    int AddLastPage(HENHMETAFILE page, int pageNumber) override { return AddPiece(page, pageNumber, 0); }
    int SetTitle(const char*) override { return m_pages == 0; }
    int PageCount() const override { return m_pages; }
    int Save(const char* path) override {
        std::FILE* file = std::fopen(path, "wb");
        if (!file)
            return 0;
        std::fputs("%PDF-1.4 incomplete\n", file);
        return std::fclose(file) == 0;
    }

private:
    int m_pages = 0;
};

} // namespace

extern "C" IPdfMetafile* CreateIPdfMetafile() {
    return new FailingWriter;
}

extern "C" void DeleteIPdfMetafile(IPdfMetafile* writer) {
    delete static_cast<FailingWriter*>(writer);
}
