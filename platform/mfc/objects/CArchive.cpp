/*
 * Moves values, strings and whole object graphs between memory and a CFile through one buffer. Put
 * and Get handle the fixed types in little-endian order, Read and Write handle raw bytes, and all
 * of them work between m_cur and m_max. Objects and classes are numbered in the order they are
 * first met, so later mentions are written as an index; m_storeMap finds the index when storing
 * and m_loadArray finds the entry when loading. Both directions must therefore take indexes in
 * exactly the same order. Errors are thrown as archive exceptions.
 */
#include "platform/mfc/objects/CArchive.h"

#include "platform/mfc/collections/CObArray.h"
#include "platform/mfc/collections/CObList.h"
#include "platform/mfc/objects/CException.h"
#include "platform/mfc/objects/CFile.h"
#include "platform/mfc/objects/CObject.h"
#include "platform/mfc/objects/CString.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

namespace {

// Tags of the object stream. An object or class index below kBigObjectTag is one WORD (a class
// index with kClassTag added); a larger one is kBigObjectTag followed by a DWORD, in which
// kBigClassTag marks a class.
constexpr WORD kNullTag = 0;
constexpr WORD kNewClassTag = 0xFFFF;
// A class with index 5 is written as 0x8005, an object with index 5 as 0x0005.
constexpr WORD kClassTag = 0x8000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000;
constexpr DWORD kMaxMapCount = 0x3FFFFFFE;

constexpr UINT kMinBufSize = 128;
// Strings are read in pieces of this size, so a forged length costs no more memory than
// the data that is really there.
constexpr UINT kStringChunk = 0x10000;

// Gives the unsigned type of the same size, so that a value's bits can be shifted without sign
// extension.
template <class T> struct UnsignedOf;
template <> struct UnsignedOf<BYTE> { using type = BYTE; };
template <> struct UnsignedOf<char> { using type = BYTE; };
template <> struct UnsignedOf<WORD> { using type = WORD; };
template <> struct UnsignedOf<short> { using type = WORD; };
template <> struct UnsignedOf<LONG> { using type = DWORD; };
template <> struct UnsignedOf<DWORD> { using type = DWORD; };
template <> struct UnsignedOf<float> { using type = DWORD; };
template <> struct UnsignedOf<double> { using type = ULONGLONG; };

} // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_pFile(pFile), m_nMode(nMode), m_fileName(static_cast<LPCTSTR>(pFile->GetFilePath())) {
    // The caller's buffer is used only if it holds at least kMinBufSize bytes; otherwise the
    // archive makes its own, raising a small or negative size to that minimum. The fixed types
    // rely on it: an empty buffer must have room for 8 bytes.
    if (lpBuf != nullptr && nBufSize >= static_cast<int>(kMinBufSize)) {
        m_buf = static_cast<BYTE*>(lpBuf);
        m_bufSize = static_cast<UINT>(nBufSize);
    } else {
        m_bufSize = std::max(static_cast<UINT>(std::max(nBufSize, 0)), kMinBufSize);
        m_ownBuf = std::make_unique<BYTE[]>(m_bufSize);
        m_buf = m_ownBuf.get();
    }
    m_cur = m_buf;
    // When loading, m_max ends the bytes read so far, so the buffer starts empty; when storing, it
    // ends the buffer itself.
    m_max = IsLoading() ? m_buf : m_buf + m_bufSize;
    if (IsLoading()) {
        m_loadArray.push_back({nullptr, false, 0}); // index 0: the null object
    }
}

CArchive::~CArchive() {
    if (m_pFile != nullptr && !(m_nMode & bNoFlushOnDelete)) {
        // Close may throw while flushing, and an exception must not leave a destructor, so a
        // failed last write is dropped here. Call Close directly to learn of it.
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        }
    }
    Abort();
}

void CArchive::Throw(int cause) const {
    AfxThrowArchiveException(cause, m_fileName.c_str());
}

void CArchive::CheckLoading() const {
    if (!IsLoading()) {
        Throw(CArchiveException::writeOnly);
    }
}

void CArchive::CheckStoring() const {
    if (!IsStoring()) {
        Throw(CArchiveException::readOnly);
    }
}

UINT CArchive::GetObjectSchema() {
    // The schema can be fetched once for each object; a second call gets -1.
    UINT nResult = m_nObjectSchema;
    m_nObjectSchema = static_cast<UINT>(-1);
    return nResult;
}

// ---- buffer

void CArchive::FillBuffer(UINT nBytesNeeded) {
    if (BufferUpTo(nBytesNeeded) < nBytesNeeded) {
        Throw(CArchiveException::endOfFile);
    }
}

// Moves the unread bytes to the front and reads until nBytesNeeded are there or the file ends,
// then returns how many there are. With 3 bytes left in a buffer of 128 and 8 needed, it asks the
// file for up to 125. The need must not exceed m_bufSize, and offsets into the buffer must be
// taken from m_cur again afterwards.
UINT CArchive::BufferUpTo(UINT nBytesNeeded) {
    if (m_pFile == nullptr) {
        Throw(CArchiveException::generic);
    }
    auto have = static_cast<UINT>(m_max - m_cur);
    // The old and new places may overlap, which memcpy would not allow.
    std::memmove(m_buf, m_cur, have);
    m_cur = m_buf;
    m_max = m_buf + have;
    while (have < nBytesNeeded) {
        UINT n = m_pFile->Read(m_max, m_bufSize - have);
        if (n == 0) {
            break;
        }
        have += n;
        m_max += n;
    }
    return have;
}

void CArchive::FlushBuffer() {
    if (m_pFile == nullptr) {
        Throw(CArchiveException::generic);
    }
    if (m_cur != m_buf) {
        m_pFile->Write(m_buf, static_cast<UINT>(m_cur - m_buf));
        m_cur = m_buf;
    }
}

// Returns the number of bytes delivered, which may be fewer than asked at the end of the file;
// callers that need them all must compare.
UINT CArchive::Read(void* lpBuf, UINT nMax) {
    CheckLoading();
    auto* p = static_cast<BYTE*>(lpBuf);
    UINT done = 0;
    while (done < nMax) {
        if (m_cur == m_max) {
            if (m_pFile == nullptr) {
                Throw(CArchiveException::generic);
            }
            // A large remainder skips the buffer. Asked for 300 bytes with 10 buffered and a
            // buffer of 128, it copies the 10 and reads the other 290 straight into the caller's
            // memory.
            if (nMax - done >= m_bufSize) {
                return done + m_pFile->Read(p + done, nMax - done);
            }
            m_cur = m_max = m_buf;
            UINT n = m_pFile->Read(m_buf, m_bufSize);
            if (n == 0) {
                break;
            }
            m_max += n;
        }
        UINT n = std::min(static_cast<UINT>(m_max - m_cur), nMax - done);
        std::memcpy(p + done, m_cur, n);
        m_cur += n;
        done += n;
    }
    return done;
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
    CheckStoring();
    const auto* p = static_cast<const BYTE*>(lpBuf);
    // With 100 of 128 bytes used, a write of 200 first copies 28 and flushes; the remaining 172
    // exceed the empty buffer and go directly to the file. A remainder of 128 or less would stay
    // buffered.
    while (nMax > 0) {
        auto space = static_cast<UINT>(m_max - m_cur);
        if (nMax <= space) {
            std::memcpy(m_cur, p, nMax);
            m_cur += nMax;
            return;
        }
        if (m_cur == m_buf) {
            if (m_pFile == nullptr) {
                Throw(CArchiveException::generic);
            }
            m_pFile->Write(p, nMax); // larger than the whole buffer
            return;
        }
        std::memcpy(m_cur, p, space);
        m_cur += space;
        p += space;
        nMax -= space;
        FlushBuffer();
    }
}

void CArchive::Flush() {
    if (IsStoring()) {
        // FlushBuffer throws if there is no file, so m_pFile is not null on the next line.
        FlushBuffer();
        m_pFile->Flush();
    } else if (m_pFile != nullptr && m_cur != m_max) {
        // Give the unread bytes back, so the file stands just after what was read.
        m_pFile->Seek(-static_cast<LONG>(m_max - m_cur), CFile::current);
        m_cur = m_max;
    }
}

// Closing again does nothing, since the file pointer is cleared. If Flush throws, the pointer
// stays set. The CFile itself is neither closed nor deleted here.
void CArchive::Close() {
    if (m_pFile != nullptr) {
        Flush();
    }
    m_pFile = nullptr;
}

void CArchive::Abort() {
    m_pFile = nullptr;
}

// ---- fixed types

template <class T> void CArchive::Put(T value) {
    CheckStoring();
    auto bits = std::bit_cast<typename UnsignedOf<T>::type>(value);
    // After a flush the whole buffer is free, so the value fits without being split.
    if (static_cast<size_t>(m_max - m_cur) < sizeof(T)) {
        FlushBuffer();
    }
    for (size_t i = 0; i < sizeof(T); ++i) {
        // Low byte first whatever the machine's own order: the WORD 0x1234 becomes 34 12.
        m_cur[i] = static_cast<BYTE>(bits >> (8 * i));
    }
    m_cur += sizeof(T);
}

template <class T> T CArchive::Get() {
    CheckLoading();
    if (static_cast<size_t>(m_max - m_cur) < sizeof(T)) {
        FillBuffer(sizeof(T));
    }
    typename UnsignedOf<T>::type bits = 0;
    for (size_t i = 0; i < sizeof(T); ++i) {
        // The byte is widened before the shift, since in a double it moves by up to 56 bits, more
        // than an int holds.
        bits |= static_cast<typename UnsignedOf<T>::type>(static_cast<typename UnsignedOf<T>::type>(m_cur[i])
                                                          << (8 * i));
    }
    m_cur += sizeof(T);
    return std::bit_cast<T>(bits);
}

// A type listed below also needs its UnsignedOf entry, or Put and Get will not compile for it.
#define ZVR_ARCHIVE_FIXED(T)                                                                                 \
    CArchive& CArchive::operator<<(T value) {                                                                \
        Put<T>(value);                                                                                       \
        return *this;                                                                                        \
    }                                                                                                        \
    CArchive& CArchive::operator>>(T& value) {                                                               \
        value = Get<T>();                                                                                    \
        return *this;                                                                                        \
    }

ZVR_ARCHIVE_FIXED(BYTE)
ZVR_ARCHIVE_FIXED(char)
ZVR_ARCHIVE_FIXED(WORD)
ZVR_ARCHIVE_FIXED(short)
ZVR_ARCHIVE_FIXED(LONG)
ZVR_ARCHIVE_FIXED(DWORD)
ZVR_ARCHIVE_FIXED(float)
ZVR_ARCHIVE_FIXED(double)

#undef ZVR_ARCHIVE_FIXED

CArchive& CArchive::operator<<(const CObject* pOb) {
    WriteObject(pOb);
    return *this;
}

CArchive& CArchive::operator>>(CObject*& pOb) {
    pOb = ReadObject(nullptr);
    return *this;
}

// ---- counts and string lengths

DWORD CArchive::ReadCount() {
    WORD wCount = Get<WORD>();
    return wCount != 0xFFFF ? wCount : Get<DWORD>();
}

void CArchive::WriteCount(DWORD dwCount) {
    // 0xFFFF is the mark of the long form, so a count of exactly 0xFFFF must take that form too.
    // 70000 is written as the WORD 0xFFFF and the DWORD 0x00011170.
    if (dwCount < 0xFFFF) {
        Put<WORD>(static_cast<WORD>(dwCount));
    } else {
        Put<WORD>(0xFFFF);
        Put<DWORD>(dwCount);
    }
}

DWORD CArchive::ReadStringLength() {
    // A length takes one byte, or 0xFF and a WORD, or 0xFF, 0xFFFF and a DWORD. Length 254 is the
    // single byte FE, and 300 is FF 2C 01.
    BYTE bLen = Get<BYTE>();
    if (bLen < 0xFF) {
        return bLen;
    }
    WORD wLen = Get<WORD>();
    return wLen < 0xFFFF ? wLen : Get<DWORD>();
}

void CArchive::WriteStringLength(DWORD nLength) {
    if (nLength < 0xFF) {
        Put<BYTE>(static_cast<BYTE>(nLength));
        return;
    }
    Put<BYTE>(0xFF);
    // A WORD length of 0xFFFE is not written: some readers take it for the mark of a wide string.
    if (nLength < 0xFFFE) {
        Put<WORD>(static_cast<WORD>(nLength));
    } else {
        Put<WORD>(0xFFFF);
        Put<DWORD>(nLength);
    }
}

CArchive& operator<<(CArchive& ar, const CString& string) {
    // The characters follow the length with no terminator, so embedded zeros survive.
    ar.WriteStringLength(static_cast<DWORD>(string.GetLength()));
    ar.Write(static_cast<LPCTSTR>(string), static_cast<UINT>(string.GetLength()));
    return ar;
}

CArchive& operator>>(CArchive& ar, CString& string) {
    DWORD nLength = ar.ReadStringLength();
    std::string text;
    // A length of 100000 is read as 65536 and then 34464 bytes. The target string is assigned only
    // after the last piece, so a short file leaves it as it was.
    while (text.size() < nLength) {
        size_t old = text.size();
        auto chunk = static_cast<UINT>(std::min<size_t>(kStringChunk, nLength - old));
        text.resize(old + chunk);
        if (ar.Read(text.data() + old, chunk) != chunk) {
            AfxThrowArchiveException(CArchiveException::endOfFile,
                                     static_cast<LPCTSTR>(ar.GetFile()->GetFilePath()));
        }
    }
    string = CString(text);
    return ar;
}

// ---- objects and classes

DWORD CArchive::NextMapIndex() {
    // Classes and objects share one numbering. When loading, the new index is the size of
    // m_loadArray, so callers must take it before they append the entry.
    DWORD index = IsLoading() ? static_cast<DWORD>(m_loadArray.size()) : m_nMapCount;
    if (index >= kMaxMapCount) {
        Throw(CArchiveException::badIndex);
    }
    ++m_nMapCount;
    return index;
}

void CArchive::WriteTag(DWORD index, WORD smallTag, DWORD bigTag) {
    // An index of 0x7FFF or more would collide with the marks, so it follows kBigObjectTag as a
    // DWORD: object 0x7FFF becomes 7FFF and 0x00007FFF, a class there 7FFF and 0x80007FFF.
    if (index < kBigObjectTag) {
        Put<WORD>(static_cast<WORD>(smallTag | index));
    } else {
        Put<WORD>(kBigObjectTag);
        Put<DWORD>(bigTag | index);
    }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef) {
    CheckStoring();
    if (pClassRef->m_wSchema == 0xFFFF) {
        AfxThrowNotSupportedException(); // the class has no archive form
    }
    auto it = m_storeMap.find(pClassRef);
    if (it != m_storeMap.end()) {
        WriteTag(it->second, kClassTag, kBigClassTag);
        return;
    }
    Put<WORD>(kNewClassTag);
    pClassRef->Store(*this);
    // The class takes its index after its record and before the object that caused it, the order
    // in which ReadClass and LoadObject count.
    m_storeMap[pClassRef] = NextMapIndex();
}

void CArchive::WriteObject(const CObject* pOb) {
    CheckStoring();
    if (pOb == nullptr) {
        Put<WORD>(kNullTag);
        return;
    }
    auto it = m_storeMap.find(pOb);
    if (it != m_storeMap.end()) {
        WriteTag(it->second, 0, 0);
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    // Mapped before Serialize, so that an object reached again from its own contents is written as
    // a reference and a cycle ends.
    m_storeMap[pOb] = NextMapIndex();
    const_cast<CObject*>(pOb)->Serialize(*this);
}

// Takes an index for an object without writing or reading anything, so that later references to it
// can be resolved. It must be called at the same point of the stream in both directions.
void CArchive::MapObject(const CObject* pOb) {
    if (IsStoring()) {
        if (pOb != nullptr && !m_storeMap.contains(pOb)) {
            m_storeMap[pOb] = NextMapIndex();
        }
    } else {
        NextMapIndex();
        m_loadArray.push_back({const_cast<CObject*>(pOb), false, 0});
    }
}

// Reads one tag. For a class it returns the class, reading its record if it is new; for an object
// reference or null it returns null and puts the index in pObTag.
CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag) {
    CheckLoading();
    WORD wTag = Get<WORD>();
    // Brings the short and long forms to one shape with the class mark in the top bit: 0x8005
    // becomes 0x80000005, 0x0005 stays 5, and kNewClassTag becomes 0x80007FFF, which counts as a
    // class and is told apart by wTag below.
    DWORD obTag = wTag == kBigObjectTag ? Get<DWORD>()
                                        : (static_cast<DWORD>(wTag & kClassTag) << 16) | (wTag & ~kClassTag);
    if (!(obTag & kBigClassTag)) {
        if (pObTag == nullptr) {
            Throw(CArchiveException::badIndex); // an object where a class record belongs
        }
        *pObTag = obTag;
        return nullptr;
    }

    CRuntimeClass* pClassRef = nullptr;
    UINT nSchema = 0;
    if (wTag == kNewClassTag) {
        pClassRef = CRuntimeClass::Load(*this, &nSchema);
        if (pClassRef == nullptr || pClassRef->m_wSchema == 0xFFFF) {
            Throw(CArchiveException::badClass);
        }
        // A stored schema that differs from the present one is accepted only for a versionable
        // class, whose Serialize can then ask for the stored number.
        if ((pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA) != nSchema &&
            !(pClassRef->m_wSchema & VERSIONABLE_SCHEMA)) {
            Throw(CArchiveException::badSchema);
        }
        NextMapIndex();
        m_loadArray.push_back({pClassRef, true, nSchema});
    } else {
        DWORD nClassIndex = obTag & ~kBigClassTag;
        // Index 0 is the null object, and an index past the array or one that belongs to an object
        // cannot name a class.
        if (nClassIndex == 0 || nClassIndex >= m_loadArray.size() || !m_loadArray[nClassIndex].isClass) {
            Throw(CArchiveException::badIndex);
        }
        pClassRef = static_cast<CRuntimeClass*>(m_loadArray[nClassIndex].ptr);
        // The schema is stored only with the first record of a class, so later objects take it
        // from the map.
        nSchema = m_loadArray[nClassIndex].schema;
    }

    if (pClassRefRequested != nullptr && !pClassRef->IsDerivedFrom(pClassRefRequested)) {
        Throw(CArchiveException::badClass);
    }
    if (pSchema != nullptr) {
        *pSchema = nSchema;
    } else {
        // With no place given for the schema, it is left for GetObjectSchema to fetch.
        m_nObjectSchema = nSchema;
    }
    return pClassRef;
}

// Looks ahead without consuming anything: BufferUpTo may move the unread bytes, but they stay
// unread. Returns false when the file ends too early, where reading would throw.
bool CArchive::NextIsClassRecordOf(const CRuntimeClass* pClassRef) {
    CheckLoading();
    // Reads m_cur afresh at each call, so it stays right after BufferUpTo has moved the data.
    const auto word = [this](UINT at) { return static_cast<WORD>(m_cur[at] | m_cur[at + 1] << 8); };
    if (BufferUpTo(2) < 2) {
        return false;
    }
    const WORD wTag = word(0);
    if (wTag == kNewClassTag) {
        const UINT nameAt = 6;
        if (BufferUpTo(nameAt) < nameAt) {
            return false;
        }
        const std::string_view name = pClassRef->m_lpszClassName;
        // The name's length stands at offset 4 and the name at 6, so a name of 5 characters ends
        // at 11.
        const UINT end = nameAt + word(4);
        // The length and the buffer size are compared before BufferUpTo is asked for end bytes,
        // since it cannot gather more than the buffer holds.
        return word(4) == name.size() && end <= m_bufSize && BufferUpTo(end) >= end &&
               std::memcmp(m_cur + nameAt, name.data(), name.size()) == 0;
    }
    DWORD obTag = (static_cast<DWORD>(wTag & kClassTag) << 16) | (wTag & ~kClassTag);
    if (wTag == kBigObjectTag) {
        if (BufferUpTo(6) < 6) {
            return false;
        }
        // The DWORD after the mark starts at offset 2, low word first.
        obTag = word(2) | static_cast<DWORD>(word(4)) << 16;
    }
    const DWORD index = obTag & ~kBigClassTag;
    return (obTag & kBigClassTag) && index < m_loadArray.size() && m_loadArray[index].isClass &&
           m_loadArray[index].ptr == pClassRef;
}

// Handles a class record with no object after it; a class met for the first time still takes an
// index.
void CArchive::SerializeClass(const CRuntimeClass* pClassRef) {
    if (IsStoring()) {
        WriteClass(pClassRef);
    } else {
        ReadClass(pClassRef);
    }
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested) {
    return LoadObject(pClassRefRequested, false);
}

// The caller will own the result, so a reference to an object read earlier is refused: two owners
// would each delete it. Null is still allowed.
CObject* CArchive::ReadOwnedObject(const CRuntimeClass* pClassRefRequested) {
    return LoadObject(pClassRefRequested, true);
}

// Reads count objects in a row and, if one fails, deletes those already read in full. References
// and nulls stay in the result but are not tracked for deletion, because this call did not create
// them.
std::vector<CObject*> CArchive::ReadObjects(DWORD count, const CRuntimeClass* pClassRefRequested,
                                            bool owned) {
    const size_t start = m_loadArray.size();
    std::vector<CObject*> objects;
    std::vector<size_t> readInFull; // their load indices
    const auto heldByNoOne = [&] {
        for (size_t index : readInFull) {
            m_loadArray[index].heldByNoOne = true;
        }
    };
    try {
        for (DWORD i = 0; i < count; ++i) {
            CObject* pOb = LoadObject(pClassRefRequested, owned);
            objects.push_back(pOb);
            // LoadObject sets both members last, so they describe this object and not one nested
            // inside it.
            if (pOb != nullptr && !m_lastReadWasReference) {
                readInFull.push_back(m_lastReadIndex);
            }
        }
    } catch (...) {
        // What was read in full reaches no one now, owner or not.
        heldByNoOne();
        DropLoadedSince(start);
        throw;
    }
    if (!owned) {
        // Objects without an owner stay marked, so that a failing load around this one can still
        // delete them. Owned ones are left to the caller.
        heldByNoOne();
    }
    return objects;
}

// Entries are emptied but not removed, because later indexes count on their positions. Classes
// stay usable. Only objects marked heldByNoOne are deleted; for the others just the pointer is
// cleared, and a later reference to any of them reads as null.
void CArchive::DropLoadedSince(size_t start) {
    for (size_t i = start; i < m_loadArray.size(); ++i) {
        LoadEntry& entry = m_loadArray[i];
        if (entry.isClass) {
            continue;
        }
        if (entry.heldByNoOne) {
            delete static_cast<CObject*>(entry.ptr);
        }
        entry.ptr = nullptr;
        entry.heldByNoOne = false;
    }
}

// Reads a reference or a new object. A new one is created from its class, entered in the map and
// then filled by its own Serialize, which may come back here for nested objects.
CObject* CArchive::LoadObject(const CRuntimeClass* pClassRefRequested, bool owned) {
    CheckLoading();
    UINT nSchema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);

    if (pClassRef == nullptr) {
        // Index 0 passes this check and gives the null object.
        if (obTag >= m_loadArray.size() || m_loadArray[obTag].isClass) {
            Throw(CArchiveException::badIndex);
        }
        auto* pOb = static_cast<CObject*>(m_loadArray[obTag].ptr);
        if (pOb != nullptr && pClassRefRequested != nullptr && !pOb->IsKindOf(pClassRefRequested)) {
            Throw(CArchiveException::badClass);
        }
        if (pOb != nullptr && owned) {
            Throw(CArchiveException::badIndex);
        }
        m_lastReadWasReference = true;
        return pOb;
    }

    if (owned && (pClassRef == RUNTIME_CLASS(CObArray) || pClassRef == RUNTIME_CLASS(CObList))) {
        // A plain object array or list owns nothing, so what it holds would belong to no one.
        Throw(CArchiveException::badClass);
    }
    CObject* pOb = pClassRef->CreateObject();
    if (pOb == nullptr) {
        Throw(CArchiveException::badClass); // known, but not creatable
    }
    // Entered before Serialize, as WriteObject does, so that references from inside the object
    // back to it find it and the numbering matches.
    NextMapIndex();
    size_t slot = m_loadArray.size();
    m_loadArray.push_back({pOb, false, 0});
    // Kept because an enclosing object may not have fetched its schema yet, and loading this one
    // replaces it.
    UINT nSchemaSave = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        // The object never reaches the caller; drop it, with whatever it had loaded. Neither it nor
        // anything read inside it can be referred to any more.
        DropLoadedSince(slot);
        delete pOb;
        throw;
    }
    m_nObjectSchema = nSchemaSave;
    // Set after Serialize, since nested loads change both members; slot was kept for that reason.
    m_lastReadWasReference = false;
    m_lastReadIndex = slot;
    return pOb;
}
