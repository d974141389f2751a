// CArchive: buffered binary serialisation over a CFile in the classic archive encoding:
// little-endian numbers, length-prefixed strings, and objects written once with their class
// record and referred to by index afterwards.
#pragma once

#include "platform/win32/WinTypes.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CObject;
class CFile;
class CString;
struct CRuntimeClass;

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    // Flushes a storing archive that was not closed (unless bNoFlushOnDelete); errors are dropped.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsBufferEmpty() const { return m_cur == m_max; }
    CFile* GetFile() const { return m_pFile; }

    // Schema of the object being loaded (or of the last class record read by SerializeClass);
    // answers once, then (UINT)-1.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Raw bytes. Read returns the number of bytes read, less than nMax only at the end of the file.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);

    void Flush();
    // Flushes (storing) or gives unread buffered bytes back to the file (loading), then detaches.
    void Close();
    // Detaches without flushing.
    void Abort();

    // Objects and class records.
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    // Reads an object for an owner to keep: only an object written here in full is taken. A reference
    // to one read before (owned elsewhere already, or an enclosing object still being read) is refused
    // with badIndex, so that no object is owned twice and none owns itself. A plain object array or
    // list, which owns nothing it holds, is refused with badClass.
    CObject* ReadOwnedObject(const CRuntimeClass* pClassRefRequested);
    // Whether the object the last ReadObject or ReadOwnedObject handed back was a reference to one
    // read before (or the null object) rather than one read in full. An owner may take only an object
    // read in full as its own; one referred to again belongs to whoever read it first.
    bool LastReadWasReference() const { return m_lastReadWasReference; }
    // Reads `count` objects in a row, as ReadOwnedObject does when `owned`, else as ReadObject. When
    // one fails, the objects read in full before it are deleted (those referred to again belong to
    // whoever read them first) and the error goes on.
    std::vector<CObject*> ReadObjects(DWORD count, const CRuntimeClass* pClassRefRequested, bool owned);
    void WriteObject(const CObject* pOb);
    // Gives an object an index without writing it, so later references to it are written as such.
    void MapObject(const CObject* pOb);
    void WriteClass(const CRuntimeClass* pClassRef);
    // Reads a class record. With pObTag null an object reference is refused (badIndex); otherwise
    // a reference is handed back in *pObTag and the result is null.
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr,
                             DWORD* pObTag = nullptr);
    void SerializeClass(const CRuntimeClass* pClassRef);
    // Whether a class record of `pClassRef` comes next (new, or a reference to one read before),
    // without reading it: a form that may or may not carry one is told by what follows.
    bool NextIsClassRecordOf(const CRuntimeClass* pClassRef);

    // Element counts: a WORD below 0xFFFF, else 0xFFFF and a DWORD.
    DWORD ReadCount();
    void WriteCount(DWORD dwCount);

    // String lengths: a BYTE below 0xFF, else 0xFF and a WORD, else 0xFF 0xFFFF and a DWORD.
    DWORD ReadStringLength();
    void WriteStringLength(DWORD nLength);

    CArchive& operator<<(BYTE by);
    CArchive& operator<<(char ch);
    CArchive& operator<<(WORD w);
    CArchive& operator<<(short s);
    CArchive& operator<<(LONG l);
    CArchive& operator<<(DWORD dw);
    CArchive& operator<<(float f);
    CArchive& operator<<(double d);
    CArchive& operator<<(const CObject* pOb);

    CArchive& operator>>(BYTE& by);
    CArchive& operator>>(char& ch);
    CArchive& operator>>(WORD& w);
    CArchive& operator>>(short& s);
    CArchive& operator>>(LONG& l);
    CArchive& operator>>(DWORD& dw);
    CArchive& operator>>(float& f);
    CArchive& operator>>(double& d);
    CArchive& operator>>(CObject*& pOb);

private:
    struct LoadEntry {
        void* ptr; // CObject* or CRuntimeClass*
        bool isClass;
        UINT schema; // for classes: the schema read from the archive
        // An object read in full into one that does not own it (a plain object array or list, a
        // borrowing array): if what holds it is dropped, no one else deletes it.
        bool heldByNoOne = false;
    };

    CObject* LoadObject(const CRuntimeClass* pClassRefRequested, bool owned);
    // After a failed load: deletes the objects from load index `start` on that no one owns, and
    // forgets every object from there, so that nothing read later can refer to one.
    void DropLoadedSince(size_t start);
    void FillBuffer(UINT nBytesNeeded);
    // Buffers up to nBytesNeeded bytes (fewer at the end of the file); the bytes buffered.
    UINT BufferUpTo(UINT nBytesNeeded);
    void FlushBuffer();
    void WriteBytes(const void* p, UINT n);
    void ReadBytes(void* p, UINT n);
    template <class T> void Put(T value);
    template <class T> T Get();
    void WriteTag(DWORD index, WORD smallTag, DWORD bigTag);
    DWORD NextMapIndex();
    [[noreturn]] void Throw(int cause) const;
    void CheckLoading() const;
    void CheckStoring() const;

    CFile* m_pFile;
    UINT m_nMode;
    std::string m_fileName;
    std::unique_ptr<BYTE[]> m_ownBuf;
    BYTE* m_buf;
    UINT m_bufSize;
    BYTE* m_cur;
    BYTE* m_max; // loading: end of valid data; storing: end of buffer
    UINT m_nObjectSchema = static_cast<UINT>(-1);
    bool m_lastReadWasReference = false;
    size_t m_lastReadIndex = 0; // load index of the last object read in full
    DWORD m_nMapCount = 1;      // index 0 is the null object
    std::unordered_map<const void*, DWORD> m_storeMap;
    std::vector<LoadEntry> m_loadArray;
};

// Strings are stored as their narrow bytes with the archive's length prefix.
CArchive& operator<<(CArchive& ar, const CString& string);
CArchive& operator>>(CArchive& ar, CString& string);
