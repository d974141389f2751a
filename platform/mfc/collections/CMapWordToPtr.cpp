/*
 * Stores each association in a singly linked chain picked by the key's bucket, (key >> 4) % table
 * size. Sixteen neighbouring keys thus share a bucket: with 17 buckets, 0x120 to 0x12F all land in
 * 1. The bucket table may be absent until the first insertion, so lookups test for that.
 */
#include "platform/mfc/collections/CMapWordToPtr.h"

#include <stdexcept>

IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)

CMapWordToPtr::~CMapWordToPtr() {
    RemoveAll();
}

void CMapWordToPtr::InitHashTable(UINT hashSize, BOOL bAllocNow) {
    // Changing the size under stored keys would put them in the wrong buckets, and 0 would divide
    // by zero in Bucket.
    if (m_nCount != 0 || hashSize == 0) {
        return;
    }
    m_nHashTableSize = hashSize;
    m_buckets.clear();
    if (bAllocNow) {
        m_buckets.assign(hashSize, nullptr);
    }
}

CMapWordToPtr::CAssoc* CMapWordToPtr::Find(WORD key) const {
    if (m_buckets.empty()) {
        return nullptr;
    }
    for (CAssoc* p = m_buckets[Bucket(key)]; p != nullptr; p = p->pNext) {
        if (p->key == key) {
            return p;
        }
    }
    return nullptr;
}

BOOL CMapWordToPtr::Lookup(WORD key, void*& rValue) const {
    CAssoc* p = Find(key);
    // On a missing key rValue stays untouched; the result tells that apart from a stored null.
    if (p == nullptr) {
        return FALSE;
    }
    rValue = p->value;
    return TRUE;
}

void*& CMapWordToPtr::operator[](WORD key) {
    if (CAssoc* p = Find(key)) {
        return p->value;
    }
    if (m_buckets.empty()) {
        m_buckets.assign(m_nHashTableSize, nullptr);
    }
    CAssoc*& head = m_buckets[Bucket(key)];
    // The old head becomes the new node's successor before head is overwritten, so the chain stays
    // whole.
    head = new CAssoc{head, key, nullptr};
    ++m_nCount;
    return head->value;
}

BOOL CMapWordToPtr::RemoveKey(WORD key) {
    if (m_buckets.empty()) {
        return FALSE;
    }
    // pp points at the link that leads to the node, so the first node needs no special case.
    for (CAssoc** pp = &m_buckets[Bucket(key)]; *pp != nullptr; pp = &(*pp)->pNext) {
        if ((*pp)->key == key) {
            CAssoc* p = *pp;
            *pp = p->pNext;
            delete p;
            --m_nCount;
            return TRUE;
        }
    }
    return FALSE;
}

void CMapWordToPtr::RemoveAll() {
    for (CAssoc* head : m_buckets) {
        while (head != nullptr) {
            CAssoc* next = head->pNext;
            delete head;
            head = next;
        }
    }
    m_buckets.clear();
    m_nCount = 0;
}

CMapWordToPtr::CAssoc* CMapWordToPtr::FirstFrom(UINT nBucket) const {
    for (; nBucket < m_buckets.size(); ++nBucket) {
        if (m_buckets[nBucket] != nullptr) {
            return m_buckets[nBucket];
        }
    }
    return nullptr;
}

POSITION CMapWordToPtr::GetStartPosition() const {
    return reinterpret_cast<POSITION>(FirstFrom(0));
}

void CMapWordToPtr::GetNextAssoc(POSITION& rNextPosition, WORD& rKey, void*& rValue) const {
    auto* p = reinterpret_cast<CAssoc*>(rNextPosition);
    if (p == nullptr) {
        throw std::out_of_range("map position past the end");
    }
    rKey = p->key;
    rValue = p->value;
    // Continues in the chain, then in later buckets. As this is settled now, the association just
    // returned may be removed before the next call.
    CAssoc* next = p->pNext != nullptr ? p->pNext : FirstFrom(Bucket(p->key) + 1);
    rNextPosition = reinterpret_cast<POSITION>(next);
}
