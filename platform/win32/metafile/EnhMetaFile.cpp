#include "platform/win32/metafile/EnhMetaFile.h"
#include "platform/win32/metafile/EnhMetaFileBytes.h"

#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/kernel/files/OutputFile.h"
#include "platform/win32/metafile/EmfPlayer.h"
#include "platform/win32/metafile/EmfRecorder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

using namespace zvr::win32;

namespace {

// A metafile handle holds its bytes, in the arena of recorded pages; copies of the handle share
// them, and enumeration keeps its own reference, so a callback that deletes the handle does not
// pull the bytes away under it. The last holder gives them back to the arena.
struct MetaFile {
    std::shared_ptr<const ArenaBytes> bytes;
};

std::mutex g_mutex;
std::unordered_map<HENHMETAFILE, std::unique_ptr<MetaFile>> g_metafiles;
// Open metafile DCs and the files they are written to (null: in memory).
std::unordered_map<HDC, std::unique_ptr<OutputFile>> g_recordings;

HENHMETAFILE share(std::shared_ptr<const ArenaBytes> bytes) {
    auto file = std::make_unique<MetaFile>();
    file->bytes = std::move(bytes);
    HENHMETAFILE handle = reinterpret_cast<HENHMETAFILE>(file.get());
    std::lock_guard lock(g_mutex);
    g_metafiles.emplace(handle, std::move(file));
    return handle;
}

HENHMETAFILE adopt(ArenaBytes bytes) {
    return share(std::make_shared<const ArenaBytes>(std::move(bytes)));
}

std::shared_ptr<const ArenaBytes> bytesOf(HENHMETAFILE emf) {
    std::lock_guard lock(g_mutex);
    auto it = g_metafiles.find(emf);
    return it == g_metafiles.end() ? nullptr : it->second->bytes;
}

// Checked bytes cut to the size their header states, or nothing.
std::optional<ArenaBytes> checked(const BYTE* data, size_t size) {
    if (!EmfValidate(data, size))
        return std::nullopt;
    return ArenaBytes(data, emfGet32(data + 48));
}

std::string_view view(const ArenaBytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::optional<std::vector<BYTE>> readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

// "application\0title\0\0": everything up to and including the two closing zeros, read no
// further than `size` bytes; a text that ends before its second zero gets it added.
std::u16string description(LPCSTR text, size_t size) {
    if (!text)
        return {};
    size_t n = 0;
    while (n + 1 < size && !(text[n] == 0 && text[n + 1] == 0))
        ++n;
    if (n + 1 < size)
        return EmfUtf16(text, n + 2);
    std::u16string out = EmfUtf16(text, std::min(size, n + 1));
    if (out.empty() || out.back() != 0)
        out.push_back(0);
    out.push_back(0);
    return out;
}

} // namespace

HDC CreateEnhMetaFileBounded(HDC hdcRef, LPCSTR fileName, const RECT* frame, LPCSTR desc, size_t size) {
    DeviceContext* reference = hdcRef ? DeviceContext::FromHandle(hdcRef) : nullptr;
    if (hdcRef && !reference)
        return nullptr;
    // A file that cannot be written is refused at once, as GDI does; what stands under its name
    // is kept until the whole metafile replaces it.
    std::unique_ptr<OutputFile> file = fileName ? std::make_unique<OutputFile>(fileName) : nullptr;
    if (file && !file->IsOpen())
        return nullptr;
    DeviceCapsTable caps{};
    for (int i = 0; i < static_cast<int>(caps.size()); ++i)
        caps[i] = reference ? reference->Caps(i) : ScreenDeviceCaps(i);
    auto recorder = std::make_unique<EmfRecorder>(caps, frame, description(desc, size));
    if (file)
        recorder->SpillRecords();
    HDC hdc = DeviceContext::Add(std::make_unique<DeviceContext>(std::move(recorder)));
    std::lock_guard lock(g_mutex);
    g_recordings[hdc] = std::move(file);
    return hdc;
}

namespace {

constexpr size_t kCopyChunk = size_t{1} << 20;

// The metafile a recorder finished: its header, the records it spilled, the rest.
struct Finished {
    ArenaBytes bytes; // all but the spilled records
    const EmfRecorder* recorder;

    std::string_view Header() const { return view(bytes).substr(0, recorder->HeaderSize()); }
    std::string_view Rest() const { return view(bytes).substr(recorder->HeaderSize()); }

    bool WriteTo(OutputFile& file) const {
        const ScratchFile* spilled = recorder->Spilled();
        if (!spilled)
            return file.Write(view(bytes)) && file.Commit();
        if (!file.Write(Header()))
            return false;
        std::vector<char> chunk(kCopyChunk);
        for (size_t at = 0; at < recorder->SpilledSize(); at += chunk.size()) {
            const size_t n = std::min(chunk.size(), recorder->SpilledSize() - at);
            if (!spilled->ReadAt(at, n, chunk.data())) {
                OutputFile::NoteError(EIO);
                return false;
            }
            if (!file.Write(chunk.data(), n))
                return false;
        }
        return file.Write(Rest()) && file.Commit();
    }

    // The whole metafile in memory; nothing when the spilled records cannot be read back.
    std::optional<ArenaBytes> Whole() && {
        const ScratchFile* spilled = recorder->Spilled();
        if (!spilled)
            return std::move(bytes);
        ArenaBytes whole;
        whole.reserve(bytes.size() + recorder->SpilledSize());
        whole.append(bytes.data(), recorder->HeaderSize());
        whole.resize(recorder->HeaderSize() + recorder->SpilledSize());
        if (!spilled->ReadAt(0, recorder->SpilledSize(), whole.data() + recorder->HeaderSize()))
            return std::nullopt;
        whole.append(bytes.data() + recorder->HeaderSize(), bytes.size() - recorder->HeaderSize());
        return whole;
    }
};

// Ends the recording of `hdc` and writes its file, if it has one and `write`; `done` takes the
// metafile before the recorder goes. False when `hdc` is no metafile DC or its file is not written.
template <class Done> bool EndRecording(HDC hdc, bool write, Done done) {
    std::unique_ptr<OutputFile> file;
    {
        std::lock_guard lock(g_mutex);
        auto it = g_recordings.find(hdc);
        if (it == g_recordings.end())
            return false;
        file = std::move(it->second);
        g_recordings.erase(it);
    }
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    auto* recorder = dc ? dynamic_cast<EmfRecorder*>(&dc->Backend()) : nullptr;
    if (!recorder)
        return false;
    Finished finished{recorder->Finish(), recorder};
    const bool written = write && (!file || finished.WriteTo(*file));
    if (written)
        done(std::move(finished));
    DeviceContext::Delete(hdc);
    return written;
}

} // namespace

// The recorder is taken from the DC itself, so a handle whose metafile DC was deleted without
// being closed (and perhaps reused since) is refused.
HENHMETAFILE CloseEnhMetaFile(HDC hdc) {
    HENHMETAFILE emf = nullptr;
    EndRecording(hdc, true, [&emf](Finished&& finished) {
        if (std::optional<ArenaBytes> whole = std::move(finished).Whole())
            emf = adopt(std::move(*whole));
    });
    return emf;
}

BOOL FinishEnhMetaFile(HDC hdc, BOOL write) {
    return EndRecording(hdc, write != FALSE, [](Finished&&) {}) ? TRUE : FALSE;
}

HENHMETAFILE GetEnhMetaFile(LPCSTR fileName) {
    if (!fileName)
        return nullptr;
    std::optional<std::vector<BYTE>> file = readFile(fileName);
    if (!file)
        return nullptr;
    std::optional<ArenaBytes> bytes = checked(file->data(), file->size());
    return bytes ? adopt(std::move(*bytes)) : nullptr;
}

HENHMETAFILE CopyEnhMetaFile(HENHMETAFILE emf, LPCSTR fileName) {
    auto bytes = bytesOf(emf);
    if (!bytes || (fileName && !OutputFile::WriteWhole(fileName, view(*bytes))))
        return nullptr;
    // The bytes never change once recorded, so the copy shares them.
    return share(std::move(bytes));
}

UINT GetEnhMetaFileBits(HENHMETAFILE emf, UINT size, LPBYTE data) {
    auto bytes = bytesOf(emf);
    if (!bytes)
        return 0;
    if (!data)
        return static_cast<UINT>(bytes->size());
    if (size < bytes->size())
        return 0;
    std::memcpy(data, bytes->data(), bytes->size());
    return static_cast<UINT>(bytes->size());
}

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data) {
    std::optional<ArenaBytes> bytes = checked(data, size);
    return bytes ? adopt(std::move(*bytes)) : nullptr;
}

std::shared_ptr<const ArenaBytes> EnhMetaFileBytes(HENHMETAFILE emf) {
    return bytesOf(emf);
}

HENHMETAFILE AdoptEnhMetaFileBits(ArenaBytes bytes) {
    if (!EmfValidate(bytes.data(), bytes.size()))
        return nullptr;
    bytes.resize(emfGet32(bytes.data() + 48));
    return adopt(std::move(bytes));
}

UINT GetEnhMetaFileHeader(HENHMETAFILE emf, UINT size, ENHMETAHEADER* header) {
    auto bytes = bytesOf(emf);
    if (!bytes)
        return 0;
    ENHMETAHEADER h = EmfReadHeader(bytes->data());
    if (!header)
        return h.nSize;
    UINT n = std::min<UINT>(size, sizeof h);
    std::memcpy(header, &h, n);
    return n;
}

UINT GetEnhMetaFileDescription(HENHMETAFILE emf, UINT size, LPSTR text) {
    auto bytes = bytesOf(emf);
    if (!bytes)
        return 0;
    ENHMETAHEADER h = EmfReadHeader(bytes->data());
    std::string utf8 = EmfUtf8(bytes->data() + h.offDescription, h.nDescription);
    if (!text)
        return static_cast<UINT>(utf8.size());
    UINT n = std::min<UINT>(size, static_cast<UINT>(utf8.size()));
    std::memcpy(text, utf8.data(), n);
    return n;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE emf) {
    std::lock_guard lock(g_mutex);
    return g_metafiles.erase(emf) ? TRUE : FALSE;
}

namespace {

// Walks the records of checked bytes; stops when visit returns false.
template <class Visit> bool forEachRecord(const ArenaBytes& bytes, Visit visit) {
    for (size_t at = 0; at < bytes.size(); at += emfGet32(bytes.data() + at + 4))
        if (!visit(bytes.data() + at))
            return false;
    return true;
}

} // namespace

BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE emf, const RECT* rect) {
    auto bytes = bytesOf(emf);
    if (!bytes || !rect || !DeviceContext::FromHandle(hdc))
        return FALSE;
    EmfPlayer player(hdc, bytes->data(), rect);
    forEachRecord(*bytes, [&](const BYTE* r) {
        player.Play(r);
        return true;
    });
    return TRUE;
}

BOOL EnumEnhMetaFile(HDC hdc, HENHMETAFILE emf, ENHMFENUMPROC proc, LPVOID data, const RECT* rect) {
    auto bytes = bytesOf(emf);
    if (!bytes || !proc || (hdc && (!rect || !DeviceContext::FromHandle(hdc))))
        return FALSE;
    EmfPlayer player(hdc, bytes->data(), hdc ? rect : nullptr);
    bool all = forEachRecord(*bytes, [&](const BYTE* r) {
        player.SetCurrent(r);
        return proc(hdc, player.Table(), reinterpret_cast<const ENHMETARECORD*>(r),
                    static_cast<int>(player.TableSize()), reinterpret_cast<LPARAM>(data)) != 0;
    });
    return all ? TRUE : FALSE;
}

// Plays the record an enumeration is visiting; any other pointer is refused, so a record is
// only ever played after the checks its metafile passed.
BOOL PlayEnhMetaFileRecord(HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record, UINT handles) {
    EmfPlayer* player = EmfPlayer::ForTable(table);
    const BYTE* r = reinterpret_cast<const BYTE*>(record);
    if (!player || !record || player->Current() != r || player->Target() != hdc ||
        handles != player->TableSize())
        return FALSE;
    player->Play(r);
    return TRUE;
}

// Data taken from an enumerated record must end inside that record.
BOOL GdiComment(HDC hdc, UINT size, const BYTE* data) {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc || (size != 0 && !data) || EmfPlayer::OverrunsVisitedRecord(data, size))
        return FALSE;
    dc->Backend().GdiComment(*dc, std::span<const BYTE>(data, size));
    return TRUE;
}
