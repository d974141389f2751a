// The PDF writer: pages are played into Cairo PDF documents as they are added, so no page is kept
// longer than its turn; the documents' bytes are held until saved, then written beside the target and
// moved into place.
//
// Pages are dealt out in runs of kPagesPerRun to kParts documents ("parts"), each played on a thread of
// its own: the i-th page added (from 0) goes to part (i / kPagesPerRun) % kParts. The deal depends on
// nothing but the page's place, so the bytes written never depend on the machine or on timing. A
// document of one run is a single part and is written as it stands; a longer one is joined from its
// parts on saving (PdfJoin).
#include "platform/pdfwriter/IPdfMetafile.h"
#include "platform/pdfwriter/PdfJoin.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Gdi.h"
#include "platform/win32/kernel/OutputFile.h"
#include "platform/win32/metafile/EnhMetaFile.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr int kPagesPerRun = 16;              // pages a part takes in a row
constexpr int kParts = 4;                     // documents played at once
constexpr std::size_t kQueued = kPagesPerRun; // pages waiting for a part before AddPage waits

// One Cairo PDF document and the thread that plays its pages, in the order given. Where no thread
// can start, the pages play on the caller as they come.
class PdfPart {
public:
    explicit PdfPart(SIZE size) : m_size(size) {
        m_dc = zvr::win32::CreatePdfStreamDC(m_document, size.cx * 0.072, size.cy * 0.072);
        if (!m_dc)
            return;
        try {
            m_thread = std::thread(&PdfPart::Run, this);
        } catch (const std::system_error&) {
        }
    }
    PdfPart(const PdfPart&) = delete;
    PdfPart& operator=(const PdfPart&) = delete;

    // Pages still waiting are dropped unplayed.
    ~PdfPart() {
        Stop(true);
        if (m_dc)
            DeleteDC(m_dc);
    }

    bool Valid() const { return m_dc != nullptr; }

    // Takes the page handle, which the part deletes once played; waits while the queue is full.
    void Add(HENHMETAFILE page) {
        if (!m_thread.joinable()) {
            PlayAndDelete(page);
            return;
        }
        std::unique_lock lock(m_mutex);
        m_space.wait(lock, [&] { return m_queue.size() < kQueued; });
        m_queue.push_back(page);
        m_ready.notify_one();
    }

    // Plays what is queued and ends the document; true when every page and the ending succeeded.
    bool Finish() {
        if (m_thread.joinable())
            Stop(false);
        else if (!m_ended)
            End();
        return m_played;
    }

    const std::string& Document() const { return m_document; }

private:
    void Stop(bool drop) {
        if (!m_thread.joinable())
            return;
        {
            std::lock_guard lock(m_mutex);
            m_closing = true;
            m_drop = drop;
        }
        m_ready.notify_one();
        m_thread.join();
    }

    void Run() {
        while (true) {
            HENHMETAFILE page = nullptr;
            {
                std::unique_lock lock(m_mutex);
                m_ready.wait(lock, [&] { return !m_queue.empty() || m_closing; });
                if (m_drop) {
                    for (HENHMETAFILE dropped : m_queue)
                        DeleteEnhMetaFile(dropped);
                    m_queue.clear();
                    return;
                }
                if (m_queue.empty())
                    break;
                page = m_queue.front();
                m_queue.pop_front();
            }
            m_space.notify_one();
            PlayAndDelete(page);
        }
        End();
    }

    void PlayAndDelete(HENHMETAFILE page) {
        m_played = Play(page) && m_played;
        DeleteEnhMetaFile(page);
    }

    void End() {
        m_played = EndDoc(m_dc) > 0 && m_played;
        m_ended = true;
    }

    bool Play(HENHMETAFILE emf) {
        const int saved = SaveDC(m_dc);
        zvr::win32::SetPageMapping(m_dc);
        const RECT rect{0, 0, m_size.cx, m_size.cy};
        const bool played = PlayEnhMetaFile(m_dc, emf, &rect);
        RestoreDC(m_dc, saved);
        EndPage(m_dc);
        return played;
    }

    std::string m_document; // the PDF as far as it is made
    HDC m_dc = nullptr;
    SIZE m_size;
    bool m_played = true; // the thread's until it is joined
    bool m_ended = false;

    std::mutex m_mutex;
    std::condition_variable m_ready; // a page is queued, or the part is closing
    std::condition_variable m_space; // a page left the queue
    std::deque<HENHMETAFILE> m_queue;
    bool m_closing = false;
    bool m_drop = false;
    std::thread m_thread; // last: started once everything it uses is made
};

class PdfMetafile final : public IPdfMetafile {
public:
    PdfMetafile() = default;
    PdfMetafile(const PdfMetafile&) = delete;
    PdfMetafile& operator=(const PdfMetafile&) = delete;

    // Every page takes the first page's size. The caller may delete its handle at once: the part
    // plays a copy, which shares the page's bytes.
    int AddPage(HENHMETAFILE page, int) override {
        if (!page || m_finished || !GetEnhMetaFileHeader(page, 0, nullptr))
            return 0;
        if (m_parts.empty())
            m_size = PageSize(page);
        PdfPart* part = PartFor(m_pages);
        HENHMETAFILE copy = part ? CopyEnhMetaFile(page, nullptr) : nullptr;
        if (!copy)
            return 0;
        part->Add(copy);
        ++m_pages;
        return 1;
    }

    int PageCount() const override { return m_pages; }

    int Save(const char* path) override {
        if (!path || !*path || m_pages == 0)
            return 0;
        if (!m_finished) {
            for (auto& part : m_parts)
                m_played = part->Finish() && m_played;
            m_finished = true;
        }
        zvr::win32::OutputFile file(path);
        return m_played && WriteTo(file) && file.Commit() ? 1 : 0;
    }

private:
    // Thousandths of an inch of a frame in hundredths of a millimetre.
    static SIZE PageSize(HENHMETAFILE emf) {
        ENHMETAHEADER header{};
        if (!GetEnhMetaFileHeader(emf, sizeof header, &header))
            return SIZE{0, 0};
        return SIZE{static_cast<LONG>((header.rclFrame.right - header.rclFrame.left) / 2.54),
                    static_cast<LONG>((header.rclFrame.bottom - header.rclFrame.top) / 2.54)};
    }

    // The part that takes the page at this place, made when its first page comes; null when its
    // document cannot be made.
    PdfPart* PartFor(int place) {
        const auto index = static_cast<std::size_t>((place / kPagesPerRun) % kParts);
        if (index == m_parts.size()) {
            if (m_size.cx <= 0 || m_size.cy <= 0)
                return nullptr;
            auto part = std::make_unique<PdfPart>(m_size);
            if (!part->Valid())
                return nullptr;
            m_parts.push_back(std::move(part));
        }
        return m_parts[index].get();
    }

    bool WriteTo(zvr::win32::OutputFile& file) const {
        if (!file.IsOpen())
            return false;
        if (m_parts.size() == 1)
            return file.Write(m_parts[0]->Document());
        std::vector<std::string_view> documents;
        for (const auto& part : m_parts)
            documents.emplace_back(part->Document());
        std::vector<int> partOfPage;
        for (int i = 0; i < m_pages; ++i)
            partOfPage.push_back((i / kPagesPerRun) % kParts);
        return zvr::pdf::PdfJoin(std::move(documents)).Write(partOfPage, file.Stream());
    }

    std::vector<std::unique_ptr<PdfPart>> m_parts;
    SIZE m_size{0, 0};
    int m_pages = 0;
    bool m_played = true;
    bool m_finished = false;
};

} // namespace

extern "C" __attribute__((visibility("default"))) IPdfMetafile* CreateIPdfMetafile() {
    return new PdfMetafile;
}

extern "C" __attribute__((visibility("default"))) void DeleteIPdfMetafile(IPdfMetafile* writer) {
    delete static_cast<PdfMetafile*>(writer);
}
