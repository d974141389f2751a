// CMapWordToPtr: a hash map from 16-bit keys to untyped pointers.
#pragma once

#include "platform/mfc/objects/CObject.h"

#include <vector>

class CMapWordToPtr : public CObject {
    DECLARE_DYNAMIC(CMapWordToPtr)
public:
    // Associations are allocated one by one; the block size is accepted for compatibility.
    explicit CMapWordToPtr(int /*nBlockSize*/ = 10) {}
    ~CMapWordToPtr() override;
    CMapWordToPtr(const CMapWordToPtr&) = delete;
    CMapWordToPtr& operator=(const CMapWordToPtr&) = delete;

    int GetCount() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    BOOL Lookup(WORD key, void*& rValue) const;
    // The value of key, added as null when missing.
    void*& operator[](WORD key);
    void SetAt(WORD key, void* newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(WORD key);
    void RemoveAll();

    // Iteration visits the hash buckets in order; null once every association was visited.
    POSITION GetStartPosition() const;
    void GetNextAssoc(POSITION& rNextPosition, WORD& rKey, void*& rValue) const;

    UINT GetHashTableSize() const { return m_nHashTableSize; }
    // Takes effect while the map is empty.
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE);

private:
    struct CAssoc {
        CAssoc* pNext;
        WORD key;
        void* value;
    };

    UINT Bucket(WORD key) const { return (static_cast<UINT>(key) >> 4) % m_nHashTableSize; }
    CAssoc* Find(WORD key) const;
    CAssoc* FirstFrom(UINT nBucket) const;

    std::vector<CAssoc*> m_buckets;
    UINT m_nHashTableSize = 17;
    int m_nCount = 0;
};
