// The PDF writer: pages are played into Cairo PDF documents as they are added, so no page is kept
// longer than its turn; each document's bytes go to a scratch file as each page ends, and are read
// from there when the document is saved, written beside the target and moved into place. Memory
// holds the pages' places and the pages being played, never the document.
//
// Pages are dealt out in runs of kPagesPerRun to kParts documents ("parts"), each played on a thread of
// its own: page n (from 1) goes to part ((n - 1) / kPagesPerRun) % kParts, all its pieces with it, each
// piece a page of the part's document. A last page added as such goes instead to the part made that
// is likeliest to have played all it was given by then, by a model of the parts' work in the pieces'
// bytes (kPlayingPerMaking). The deal depends on nothing but the pages' places and the order and
// sizes of the pieces given, so the bytes written never depend on the machine or on timing. A document
// of one part whose pages are whole is written as it stands; any other is joined from its parts on
// saving (PdfJoin), a page of pieces drawing them one over another.
#include "platform/pdfwriter/IPdfMetafile.h"
#include "platform/pdfwriter/PdfJoin.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Gdi.h"
#include "platform/win32/kernel/Kernel.h"
#include "platform/win32/kernel/files/OutputFile.h"
#include "platform/win32/kernel/files/ScratchFile.h"
#include "platform/win32/metafile/EnhMetaFile.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr int kPagesPerRun = 16; // pages a part takes in a row
constexpr int kParts = 4;        // documents played at once
// About how much longer a part takes to play a piece than the caller took to make it, both told by
// its bytes: how fast the parts fall behind the pages given.
constexpr std::size_t kPlayingPerMaking = 2;
// The bytes of the pages waiting for a part before AddPage waits, a bound on the memory they hold (a
// page alone may hold more): some sixteen pages of a report, many more of the small pieces that draw
// page headers and numbers.
constexpr std::size_t kQueuedBytes = std::size_t{1} << 20;

// One Cairo PDF document and the thread that plays its pages, in the order given. Where no thread
// can start, the pages play on the caller as they come.
class PdfPart {
public:
    PdfPart(SIZE size, const std::string& title) : m_size(size) {
        m_dc = zvr::win32::CreatePdfStreamDC(m_document, size.cx * 0.072, size.cy * 0.072, title.c_str());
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

    bool Valid() const { return m_dc != nullptr && m_scratch.Error() == 0; }

    // Takes the page handle, which the part deletes once played; waits while the queue is full.
    void Add(HENHMETAFILE page, std::size_t bytes) {
        if (!m_thread.joinable()) {
            PlayAndDelete(page);
            return;
        }
        const Waiting waiting{page, bytes};
        std::unique_lock lock(m_mutex);
        m_space.wait(lock, [&] {
            return m_failure || m_queue.empty() || m_queuedBytes + waiting.bytes <= kQueuedBytes;
        });
        if (m_failure) { // the document is lost already
            DeleteEnhMetaFile(page);
            return;
        }
        m_queue.push_back(waiting);
        m_queuedBytes += waiting.bytes;
        m_ready.notify_one();
    }

    // Plays what is queued and ends the document; true when every page and the ending succeeded.
    // What the thread failed with (memory running out) is thrown here, on the caller's thread.
    bool Finish() {
        if (m_thread.joinable())
            Stop(false);
        else if (!m_ended)
            End();
        if (m_failure)
            std::rethrow_exception(m_failure);
        return m_played;
    }

    // The document, once finished; none when its scratch file failed.
    std::optional<std::string_view> Document() { return m_scratch.Bytes(); }
    zvr::win32::ScratchFile& Scratch() { return m_scratch; }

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
        ZvrTakeThreadData();
        try {
            PlayQueued();
        } catch (...) {
            std::lock_guard lock(m_mutex);
            m_failure = std::current_exception();
            for (const Waiting& dropped : m_queue)
                DeleteEnhMetaFile(dropped.page);
            m_queue.clear();
            m_queuedBytes = 0;
            m_space.notify_all();
        }
    }

    void PlayQueued() {
        while (true) {
            HENHMETAFILE page = nullptr;
            {
                std::unique_lock lock(m_mutex);
                m_ready.wait(lock, [&] { return !m_queue.empty() || m_closing; });
                if (m_drop) {
                    for (const Waiting& dropped : m_queue)
                        DeleteEnhMetaFile(dropped.page);
                    m_queue.clear();
                    return;
                }
                if (m_queue.empty())
                    break;
                page = m_queue.front().page;
                m_queuedBytes -= m_queue.front().bytes;
                m_queue.pop_front();
            }
            m_space.notify_one();
            PlayAndDelete(page);
        }
        End();
    }

    void PlayAndDelete(HENHMETAFILE page) {
        bool played = false;
        try {
            played = Play(page);
        } catch (...) {
            DeleteEnhMetaFile(page);
            throw;
        }
        m_played = played && m_played;
        DeleteEnhMetaFile(page);
    }

    void End() {
        m_played = EndDoc(m_dc) > 0 && m_played;
        m_played = Drain() && m_played;
        m_ended = true;
    }

    // Moves what the document made so far to the scratch file.
    bool Drain() {
        const bool written = m_scratch.Write(m_document);
        m_document.clear();
        return written;
    }

    bool Play(HENHMETAFILE emf) {
        const int saved = SaveDC(m_dc);
        zvr::win32::SetPageMapping(m_dc);
        const RECT rect{0, 0, m_size.cx, m_size.cy};
        const bool played = PlayEnhMetaFile(m_dc, emf, &rect);
        RestoreDC(m_dc, saved);
        EndPage(m_dc);
        return Drain() && played;
    }

    zvr::win32::ScratchFile m_scratch; // the PDF as far as it is made
    std::string m_document;            // what the document made since it was last drained
    HDC m_dc = nullptr;
    SIZE m_size;
    bool m_played = true; // the thread's until it is joined
    bool m_ended = false;

    std::mutex m_mutex;
    std::condition_variable m_ready; // a page is queued, or the part is closing
    std::condition_variable m_space; // a page left the queue
    struct Waiting {
        HENHMETAFILE page;
        std::size_t bytes;
    };
    std::deque<Waiting> m_queue;
    std::size_t m_queuedBytes = 0;
    bool m_closing = false;
    bool m_drop = false;
    std::exception_ptr m_failure; // what the thread failed with
    std::thread m_thread;         // last: started once everything it uses is made
};

class PdfMetafile final : public IPdfMetafile {
public:
    PdfMetafile() = default;
    PdfMetafile(const PdfMetafile&) = delete;
    PdfMetafile& operator=(const PdfMetafile&) = delete;

    int AddPage(HENHMETAFILE page, int) override { return AddPiece(page, PageCount() + 1, 0); }

    int AddPiece(HENHMETAFILE piece, int pageNumber, int layer) override {
        return Add(piece, pageNumber, layer, RunPart(pageNumber));
    }

    int AddLastPage(HENHMETAFILE page, int pageNumber) override {
        if (pageNumber != PageCount() + 1)
            return 0;
        const auto idle = std::min_element(m_partBusyUntil.begin(), m_partBusyUntil.end());
        return Add(page, pageNumber, 0, static_cast<std::size_t>(idle - m_partBusyUntil.begin()));
    }

    int SetTitle(const char* title) override {
        if (!m_parts.empty())
            return 0;
        m_title = title ? title : "";
        return 1;
    }
    int PageCount() const override { return static_cast<int>(m_pages.size()); }

    int Save(const char* path) override {
        if (!path || !*path || m_pages.empty())
            return 0;
        if (!m_finished) {
            for (auto& part : m_parts)
                m_played = part->Finish() && m_played;
            m_finished = true;
        }
        const auto pages = Layout();
        const auto documents = pages ? Documents() : std::nullopt;
        if (!m_played || !documents)
            return 0;
        zvr::win32::OutputFile file(path);
        return WriteTo(*pages, *documents, file) && file.Commit() ? 1 : 0;
    }

private:
    struct Piece {
        int layer;
        int part;
        int place; // among the part's pages
    };

    // The part of a page's run.
    static std::size_t RunPart(int pageNumber) {
        return pageNumber < 1 ? 0 : static_cast<std::size_t>(((pageNumber - 1) / kPagesPerRun) % kParts);
    }

    // Every page takes the first piece's size. The caller may delete its handle at once: the part
    // plays a copy, which shares the piece's bytes.
    int Add(HENHMETAFILE piece, int pageNumber, int layer, std::size_t index) {
        if (!piece || m_finished || pageNumber < 1 || layer < 0 || !GetEnhMetaFileHeader(piece, 0, nullptr))
            return 0;
        if (m_parts.empty())
            m_size = PageSize(piece);
        PdfPart* part = PartFor(index);
        HENHMETAFILE copy = part ? CopyEnhMetaFile(piece, nullptr) : nullptr;
        if (!copy)
            return 0;
        const std::size_t bytes = GetEnhMetaFileBits(copy, 0, nullptr);
        part->Add(copy, bytes);
        if (m_pages.size() < static_cast<std::size_t>(pageNumber))
            m_pages.resize(static_cast<std::size_t>(pageNumber));
        m_pages[static_cast<std::size_t>(pageNumber - 1)].push_back(
            Piece{layer, static_cast<int>(index), m_partPages[index]++});
        m_made += bytes;
        m_partBusyUntil[index] = std::max(m_partBusyUntil[index], m_made) + kPlayingPerMaking * bytes;
        return 1;
    }

    // Thousandths of an inch of a frame in hundredths of a millimetre.
    static SIZE PageSize(HENHMETAFILE emf) {
        ENHMETAHEADER header{};
        if (!GetEnhMetaFileHeader(emf, sizeof header, &header))
            return SIZE{0, 0};
        return SIZE{static_cast<LONG>((header.rclFrame.right - header.rclFrame.left) / 2.54),
                    static_cast<LONG>((header.rclFrame.bottom - header.rclFrame.top) / 2.54)};
    }

    // The part at this index, made with those before it as needed; null when its document cannot be
    // made.
    PdfPart* PartFor(std::size_t index) {
        while (m_parts.size() <= index) {
            if (m_size.cx <= 0 || m_size.cy <= 0)
                return nullptr;
            auto part = std::make_unique<PdfPart>(m_size, m_title);
            if (!part->Valid()) {
                NoteScratchError(*part);
                return nullptr;
            }
            m_parts.push_back(std::move(part));
            m_partPages.push_back(0);
            m_partBusyUntil.push_back(0);
        }
        return m_parts[index].get();
    }

    // Each page's pieces by layer; none when a page lacks a layer or has one twice.
    std::optional<std::vector<std::vector<zvr::pdf::PdfJoin::Piece>>> Layout() const {
        std::vector<std::vector<zvr::pdf::PdfJoin::Piece>> pages;
        for (std::vector<Piece> pieces : m_pages) {
            std::sort(pieces.begin(), pieces.end(),
                      [](const Piece& a, const Piece& b) { return a.layer < b.layer; });
            auto& page = pages.emplace_back();
            for (const Piece& piece : pieces) {
                if (piece.layer != static_cast<int>(page.size()))
                    return std::nullopt;
                page.push_back({piece.part, piece.place});
            }
            if (page.empty())
                return std::nullopt;
        }
        return pages;
    }

    // Whether the only part's pages are the document's, whole and in order.
    static bool AsItStands(const std::vector<std::vector<zvr::pdf::PdfJoin::Piece>>& pages,
                           std::size_t parts) {
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (pages[i].size() != 1 || pages[i][0].page != static_cast<int>(i))
                return false;
        return parts == 1;
    }

    // Makes the failure of the part's scratch file, when it failed, the process's last output
    // failure, which names the temporary folder.
    static void NoteScratchError(PdfPart& part) {
        if (const int error = part.Scratch().Error(); error != 0)
            zvr::win32::OutputFile::NoteTemporaryError(error, part.Scratch().Folder());
    }

    // The parts' documents read back; none when a scratch file failed, its error then the process's
    // last output failure.
    std::optional<std::vector<std::string_view>> Documents() {
        std::vector<std::string_view> documents;
        for (const auto& part : m_parts) {
            const std::optional<std::string_view> document = part->Document();
            if (!document) {
                NoteScratchError(*part);
                return std::nullopt;
            }
            documents.push_back(*document);
        }
        return documents;
    }

    bool WriteTo(const std::vector<std::vector<zvr::pdf::PdfJoin::Piece>>& pages,
                 std::vector<std::string_view> documents, zvr::win32::OutputFile& file) {
        if (!file.IsOpen())
            return false;
        if (AsItStands(pages, m_parts.size()))
            return file.Write(documents[0]);
        // Each part's bytes leave memory once joined: the document is never held whole.
        const auto passed = [this](std::size_t part, std::size_t offset) {
            m_parts[part]->Scratch().Forget(offset);
        };
        zvr::pdf::PdfJoin join(std::move(documents), passed);
        if (join.Write(pages, file.Stream()))
            return true;
        if (join.WriteError() != 0) // why the file failed, for the message that names it
            zvr::win32::OutputFile::NoteError(join.WriteError());
        return false;
    }

    std::vector<std::unique_ptr<PdfPart>> m_parts;
    std::vector<int> m_partPages; // pages given to each part
    // The model of the parts' work, in bytes of pieces made: those given so far, and when each part
    // is done with its own.
    std::size_t m_made = 0;
    std::vector<std::size_t> m_partBusyUntil;
    std::vector<std::vector<Piece>> m_pages; // by page number, from 1
    SIZE m_size{0, 0};
    std::string m_title; // every part's, so the joined document's too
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
