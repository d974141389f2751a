// The PDF writer library: documents played on several parts and joined on saving keep every page, in
// order, whole or made of its pieces, in a file whose cross-references and page tree hold together.
#include "platform/pdfwriter/IPdfMetafile.h"
#include "platform/win32/gdi/Gdi.h"
#include "platform/win32/kernel/Kernel.h"
#include "platform/win32/kernel/Module.h"
#include "platform/win32/metafile/EnhMetaFile.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <pthread.h>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

constexpr int kRun = 16;  // pages a part takes in a row
constexpr int kParts = 4; // parts played at once

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + name)).string();
}

// A letter page filled with red = shade / 255, with a comment of `comment` bytes that draws nothing.
HENHMETAFILE Page(int shade, size_t comment = 0) {
    const RECT frame{0, 0, 21590, 27940};
    HDC dc = CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(shade, 0, 0));
    const RECT box{100, 100, 2000, 1000};
    FillRect(dc, &box, brush);
    DeleteObject(brush);
    if (comment > 0) {
        const std::vector<BYTE> bytes(comment, 'c');
        GdiComment(dc, static_cast<UINT>(bytes.size()), bytes.data());
    }
    return CloseEnhMetaFile(dc);
}

// A PDF file read through its cross-reference table, as a reader would.
class Pdf {
public:
    explicit Pdf(std::string bytes) : m_bytes(std::move(bytes)) {
        const size_t start = m_bytes.rfind("startxref");
        EXPECT_NE(start, std::string::npos);
        size_t at = std::stoul(m_bytes.substr(start + 9));
        EXPECT_EQ(m_bytes.compare(at, 7, "xref\n0 "), 0);
        const int size = std::stoi(m_bytes.substr(at + 7));
        at = m_bytes.find('\n', at + 7) + 1;
        for (int n = 0; n < size; ++n, at += 20)
            m_offsets.push_back(std::stoul(m_bytes.substr(at, 10)));
        m_trailer = m_bytes.substr(at, start - at);
    }

    int Size() const { return static_cast<int>(m_offsets.size()); }
    const std::string& Trailer() const { return m_trailer; }

    // The text an object starts with: "N 0 obj" and its value, up to "stream" or "endobj".
    std::string Head(int n) const {
        const size_t at = m_offsets.at(static_cast<size_t>(n));
        const size_t end = std::min(m_bytes.find("stream", at), m_bytes.find("endobj", at));
        return m_bytes.substr(at, end - at);
    }

    // The object that key refers to in an object's text.
    int Ref(const std::string& head, const std::string& key) const {
        const size_t at = head.find(key + " ");
        EXPECT_NE(at, std::string::npos) << key << head;
        const std::vector<int> refs = at == std::string::npos ? std::vector<int>{} : Refs(head.substr(at));
        return refs.empty() ? 0 : refs.front();
    }

    // Every "N G R" in a text, in order.
    static std::vector<int> Refs(const std::string& text) {
        std::vector<std::string> words;
        std::string word;
        for (const char c : text + " ") {
            if (std::isspace(static_cast<unsigned char>(c)) || std::strchr("[]<>/()", c)) {
                if (!word.empty())
                    words.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        }
        auto number = [](const std::string& w) {
            return !w.empty() && w.find_first_not_of("0123456789") == std::string::npos;
        };
        std::vector<int> refs;
        for (size_t i = 2; i < words.size(); ++i)
            if (words[i] == "R" && number(words[i - 1]) && number(words[i - 2]))
                refs.push_back(std::stoi(words[i - 2]));
        return refs;
    }

    // The data of a stream object as it stands.
    std::string Raw(int n) const {
        const std::string head = Head(n);
        const size_t key = head.find("/Length ") + 8;
        size_t length = std::stoul(head.substr(key));
        if (head.compare(head.find_first_not_of("0123456789", key), 4, " 0 R") == 0) {
            const std::string holder = Head(static_cast<int>(length));
            length = std::stoul(holder.substr(holder.find("obj") + 3));
        }
        const size_t data = m_bytes.find('\n', m_offsets.at(static_cast<size_t>(n)) + head.size()) + 1;
        return m_bytes.substr(data, length);
    }

    // The inflated data of a stream object.
    std::string Stream(int n) const {
        const std::string raw = Raw(n);
        std::string out(1 << 20, '\0');
        uLongf size = out.size();
        EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                             reinterpret_cast<const Bytef*>(raw.data()), raw.size()),
                  Z_OK);
        out.resize(size);
        return out;
    }

private:
    std::string m_bytes;
    std::vector<size_t> m_offsets;
    std::string m_trailer;
};

class Writer : public ::testing::Test {
protected:
    void SetUp() override {
        m_library = LoadLibrary(PDF_WRITER);
        ASSERT_NE(m_library, nullptr);
        auto create =
            reinterpret_cast<CreateIPdfMetafileProc>(GetProcAddress(m_library, "CreateIPdfMetafile"));
        m_dispose = reinterpret_cast<DeleteIPdfMetafileProc>(GetProcAddress(m_library, "DeleteIPdfMetafile"));
        ASSERT_TRUE(create && m_dispose);
        writer = create();
    }
    void TearDown() override {
        if (writer)
            m_dispose(writer);
        FreeLibrary(m_library);
    }

    // Adds pages shaded 1, 2, ... as a report does: each handle is deleted right after it is added.
    void AddPages(int count) {
        for (int i = 0; i < count; ++i) {
            HENHMETAFILE page = Page(i + 1);
            ASSERT_EQ(writer->AddPage(page, i + 1), 1);
            DeleteEnhMetaFile(page);
        }
    }

    IPdfMetafile* writer = nullptr;

private:
    HMODULE m_library = nullptr;
    DeleteIPdfMetafileProc m_dispose = nullptr;
};

// The red shade of a page's or a form's content: its fill colour.
int Shade(const std::string& content) {
    const size_t fill = content.find(" 0 0 rg");
    EXPECT_NE(fill, std::string::npos) << content;
    if (fill == std::string::npos)
        return -1;
    const size_t red = content.find_last_of(" \n", fill - 1) + 1;
    return static_cast<int>(std::lround(std::stod(content.substr(red, fill - red)) * 255));
}

// The shades a page draws: its content's, or for a page of pieces each form's, in the order drawn.
std::vector<int> Shades(const Pdf& pdf, const std::string& page) {
    const int contents = pdf.Ref(page, "/Contents");
    if (pdf.Head(contents).find("/Filter") != std::string::npos)
        return {Shade(pdf.Stream(contents))};
    const std::vector<int> forms = pdf.Refs(page.substr(page.find("/XObject")));
    std::string expected;
    for (size_t i = 0; i < forms.size(); ++i)
        expected += (i ? " /p" : "/p") + std::to_string(i) + " Do";
    EXPECT_EQ(pdf.Raw(contents), expected + "\n");
    std::vector<int> shades;
    for (const int form : forms) {
        const std::string head = pdf.Head(form);
        EXPECT_NE(head.find("/Subtype /Form"), std::string::npos) << head;
        EXPECT_NE(head.find("/BBox [ 0 0 612 792 ]"), std::string::npos) << head;
        EXPECT_GT(pdf.Ref(head, "/Resources"), 0);
        shades.push_back(Shade(pdf.Stream(form)));
    }
    return shades;
}

// Saves the writer's document and checks it: every object is where the cross-reference table says
// and every reference names one; its pages in order, each hanging from the one page tree root and
// drawing the shades given.
void ExpectSaved(IPdfMetafile* writer, const std::vector<std::vector<int>>& shades) {
    const std::string path = TempPath("joined.pdf");
    ASSERT_EQ(writer->Save(path.c_str()), 1);
    const Pdf pdf(Read(path));
    std::remove(path.c_str());

    for (int n = 1; n < pdf.Size(); ++n) {
        const std::string head = pdf.Head(n);
        ASSERT_EQ(head.rfind(std::to_string(n) + " 0 obj", 0), 0u) << head;
        for (const int ref : pdf.Refs(head.substr(head.find("obj"))))
            EXPECT_TRUE(ref > 0 && ref < pdf.Size()) << n << ": " << head;
    }
    const int catalog = pdf.Ref(pdf.Trailer(), "/Root");
    EXPECT_GT(pdf.Ref(pdf.Trailer(), "/Info"), 0);
    const int root = pdf.Ref(pdf.Head(catalog), "/Pages");
    const std::string tree = pdf.Head(root);
    EXPECT_NE(tree.find("/Count " + std::to_string(shades.size()) + "\n"), std::string::npos) << tree;
    const std::vector<int> kids = pdf.Refs(tree.substr(tree.find("/Kids")));
    ASSERT_EQ(kids.size(), shades.size());

    for (size_t i = 0; i < kids.size(); ++i) {
        const std::string page = pdf.Head(kids[i]);
        EXPECT_NE(page.find("/Type /Page"), std::string::npos);
        EXPECT_EQ(pdf.Ref(page, "/Parent"), root);
        EXPECT_EQ(Shades(pdf, page), shades[i]) << "page " << i + 1;
    }
}

// Pages added whole, shaded 1, 2, ... in the order added.
void ExpectSavedInOrder(IPdfMetafile* writer, int pages) {
    std::vector<std::vector<int>> shades;
    for (int i = 1; i <= pages; ++i)
        shades.push_back({i});
    ExpectSaved(writer, shades);
}

// One part alone, exactly a run, a run more, and every part with pages beyond a full round.
TEST_F(Writer, JoinedDocumentsKeepEveryPageInOrderWithSoundReferences) {
    for (const int pages : {1, kRun, kRun + 1, kParts * kRun + 3}) {
        SCOPED_TRACE(pages);
        TearDown();
        SetUp();
        AddPages(pages);
        ExpectSavedInOrder(writer, pages);
    }
}

// A last page, dealt to another part than its run's, still takes its place after the others: alone,
// after a run and a page more, and beyond a full round. It must follow the pages given.
TEST_F(Writer, LastPageTakesItsPlaceWhicheverPartPlaysIt) {
    for (const int before : {0, kRun + 1, kParts * kRun + 3}) {
        SCOPED_TRACE(before);
        TearDown();
        SetUp();
        AddPages(before);
        HENHMETAFILE last = Page(before + 1);
        EXPECT_EQ(writer->AddLastPage(last, before), 0);
        EXPECT_EQ(writer->AddLastPage(last, before + 2), 0);
        EXPECT_EQ(writer->AddLastPage(last, before + 1), 1);
        DeleteEnhMetaFile(last);
        ExpectSavedInOrder(writer, before + 1);
    }
}

// Where the system will not start a thread, every part plays its pages on the caller as they come,
// and the document is the same.
TEST_F(Writer, PartsWithoutThreadsPlayOnTheCaller) {
    pthread_attr_t usual;
    ASSERT_EQ(pthread_getattr_default_np(&usual), 0);
    pthread_attr_t huge;
    pthread_attr_init(&huge);
    pthread_attr_setstacksize(&huge, size_t{1} << 46); // no stack of 64 TB can be mapped
    ASSERT_EQ(pthread_setattr_default_np(&huge), 0);
    bool started = true;
    try {
        std::thread([] {}).join();
    } catch (const std::system_error&) {
        started = false;
    }
    TearDown();
    SetUp();
    AddPages(kParts * kRun + 3);
    EXPECT_EQ(pthread_setattr_default_np(&usual), 0);
    pthread_attr_destroy(&huge);
    pthread_attr_destroy(&usual);
    EXPECT_FALSE(started) << "a thread started: the parts were not made to play on the caller";
    ExpectSavedInOrder(writer, kParts * kRun + 3);
}

// A page that cannot be read is refused and the rest go on; saving twice writes the same document;
// a save that cannot write leaves no file, and no partial one.
TEST_F(Writer, RefusedPagesAndFailedSaves) {
    HENHMETAFILE gone = Page(1);
    DeleteEnhMetaFile(gone);
    EXPECT_EQ(writer->AddPage(nullptr, 1), 0);
    EXPECT_EQ(writer->AddPage(gone, 1), 0);
    const std::string empty = TempPath("empty.pdf");
    EXPECT_EQ(writer->Save(empty.c_str()), 0); // nothing added
    EXPECT_FALSE(std::filesystem::exists(empty));

    AddPages(2 * kRun + 1);
    EXPECT_EQ(writer->PageCount(), 2 * kRun + 1);
    const std::string missing = TempPath("no/such/folder.pdf");
    EXPECT_EQ(writer->Save(missing.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(missing + ".part"));

    const std::string first = TempPath("first.pdf"), second = TempPath("second.pdf");
    ASSERT_EQ(writer->Save(first.c_str()), 1);
    ASSERT_EQ(writer->Save(second.c_str()), 1);
    EXPECT_EQ(Read(first), Read(second));
    EXPECT_FALSE(std::filesystem::exists(first + ".part"));
    HENHMETAFILE late = Page(1);
    EXPECT_EQ(writer->AddPage(late, 1), 0); // saved: the document is closed
    DeleteEnhMetaFile(late);
    std::remove(first.c_str());
    std::remove(second.c_str());
}

// Pages made of pieces draw them one over another by layer, whatever order they came in, beside
// whole pages, within one part and across parts.
TEST_F(Writer, PagesOfPiecesDrawTheirFormsByLayer) {
    for (const int pages : {2, kRun + 1}) {
        SCOPED_TRACE(pages);
        TearDown();
        SetUp();
        const auto add = [&](int page, int layer, int shade) {
            HENHMETAFILE piece = Page(shade);
            EXPECT_EQ(writer->AddPiece(piece, page, layer), 1);
            DeleteEnhMetaFile(piece);
        };
        add(1, 0, 10);
        add(1, 2, 12);
        std::vector<std::vector<int>> shades = {{10, 11, 12}};
        for (int page = 2; page < pages; ++page) {
            add(page, 0, 100 + page);
            shades.push_back({100 + page});
        }
        add(pages, 1, 51);
        add(1, 1, 11);
        add(pages, 0, 50);
        shades.push_back({50, 51});
        EXPECT_EQ(writer->PageCount(), pages);
        ExpectSaved(writer, shades);
    }
}

// A piece out of range is refused; a page that lacks a layer, or has one twice, fails the save with
// no file.
TEST_F(Writer, PagesMissingAPieceAreNotSaved) {
    HENHMETAFILE piece = Page(1);
    EXPECT_EQ(writer->AddPiece(piece, 0, 0), 0);
    EXPECT_EQ(writer->AddPiece(piece, 1, -1), 0);
    for (const auto& layers : {std::vector<int>{0, 2}, std::vector<int>{1}, std::vector<int>{0, 0}}) {
        TearDown();
        SetUp();
        for (const int layer : layers)
            ASSERT_EQ(writer->AddPiece(piece, 1, layer), 1);
        const std::string path = TempPath("lacking.pdf");
        EXPECT_EQ(writer->Save(path.c_str()), 0);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    DeleteEnhMetaFile(piece);
}

// Pages larger than all a part lets wait at once are still taken, one at a time.
TEST_F(Writer, PagesLargerThanAPartsQueueAreTaken) {
    for (int shade = 1; shade <= 3; ++shade) {
        HENHMETAFILE page = Page(shade, size_t{3} << 19);
        ASSERT_EQ(writer->AddPage(page, shade), 1);
        DeleteEnhMetaFile(page);
    }
    ExpectSavedInOrder(writer, 3);
}

// A writer let go without saving stops its parts, pages still queued or not.
TEST_F(Writer, DisposedUnsavedWithPagesQueued) {
    AddPages(kParts * kRun + 3);
}

} // namespace
