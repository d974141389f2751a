// CList, the doubly linked list under every list class. Positions are its nodes.
#pragma once

#include "platform/mfc/collections/CArray.h"

// Each element has its own node, so a position stays valid while other elements come and go, and
// ends with its own node. A position does not say which list it belongs to, and one from another
// list or of a removed element is not detected. Head and tail are both null when the list is
// empty.
template <class TYPE, class ARG_TYPE = const TYPE&> class CList : public CObject {
public:
    // Nodes are allocated one by one; the block size is accepted for compatibility.
    explicit CList(int /*nBlockSize*/ = 10) {}
    // Deletes the nodes only; in a list of raw pointers, the objects pointed to are left to their
    // owner.
    ~CList() override { RemoveAll(); }
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;

    int GetCount() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { return NonEmpty(m_pHead)->data; }
    const TYPE& GetHead() const { return NonEmpty(m_pHead)->data; }
    TYPE& GetTail() { return NonEmpty(m_pTail)->data; }
    const TYPE& GetTail() const { return NonEmpty(m_pTail)->data; }
    TYPE RemoveHead();
    TYPE RemoveTail();
    // In an empty list the position is null, which InsertBefore takes as the head, also null, so
    // the new node becomes head and tail at once.
    POSITION AddHead(ARG_TYPE newElement) { return InsertBefore(GetHeadPosition(), newElement); }
    POSITION AddTail(ARG_TYPE newElement) { return InsertAfter(GetTailPosition(), newElement); }
    void AddHead(CList* pNewList);
    void AddTail(CList* pNewList);
    void RemoveAll();

    POSITION GetHeadPosition() const { return ToPos(m_pHead); }
    POSITION GetTailPosition() const { return ToPos(m_pTail); }
    TYPE& GetNext(POSITION& rPosition);
    const TYPE& GetNext(POSITION& rPosition) const;
    TYPE& GetPrev(POSITION& rPosition);
    const TYPE& GetPrev(POSITION& rPosition) const;
    TYPE& GetAt(POSITION position) { return NonEmpty(ToNode(position))->data; }
    const TYPE& GetAt(POSITION position) const { return NonEmpty(ToNode(position))->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { NonEmpty(ToNode(pos))->data = newElement; }
    void RemoveAt(POSITION position);
    // A null position inserts at the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement);
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement);

    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const;
    POSITION FindIndex(int nIndex) const;

    void Serialize(CArchive& ar) override;

private:
    // Link fills the members by position, so their order here matters.
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };
    // A new node between prev and next (either null at an end).
    POSITION Link(CNode* prev, CNode* next, ARG_TYPE newElement);
    // A position is the node's address under another type, and null stands for the place past
    // either end.
    static POSITION ToPos(CNode* p) { return reinterpret_cast<POSITION>(p); }
    static CNode* ToNode(POSITION p) { return reinterpret_cast<CNode*>(p); }
    // Turns an empty list or a null position into an exception before anything is dereferenced.
    static CNode* NonEmpty(CNode* p) {
        if (p == nullptr) {
            ZvrThrowIndexError();
        }
        return p;
    }

    CNode* m_pHead = nullptr;
    CNode* m_pTail = nullptr;
    int m_nCount = 0;
};

template <class TYPE, class ARG_TYPE> TYPE CList<TYPE, ARG_TYPE>::RemoveHead() {
    // Copied out before RemoveAt deletes the node. An empty list throws here, with nothing
    // changed.
    TYPE value = NonEmpty(m_pHead)->data;
    RemoveAt(ToPos(m_pHead));
    return value;
}

template <class TYPE, class ARG_TYPE> TYPE CList<TYPE, ARG_TYPE>::RemoveTail() {
    TYPE value = NonEmpty(m_pTail)->data;
    RemoveAt(ToPos(m_pTail));
    return value;
}

template <class TYPE, class ARG_TYPE> void CList<TYPE, ARG_TYPE>::AddHead(CList* pNewList) {
    // Walk backwards, each element going in front of the previous one.
    int n = pNewList->GetCount(); // fixed first: pNewList may be this list
    // Putting C D in front of A B gives D A B, then C D A B, so the added list keeps its order.
    POSITION pos = pNewList->GetTailPosition();
    for (int i = 0; i < n; ++i) {
        AddHead(pNewList->GetPrev(pos));
    }
}

template <class TYPE, class ARG_TYPE> void CList<TYPE, ARG_TYPE>::AddTail(CList* pNewList) {
    int n = pNewList->GetCount(); // fixed first: pNewList may be this list
    // When a list is added to itself, the walk runs on into the new nodes, and only the fixed
    // count ends it: A B becomes A B A B.
    POSITION pos = pNewList->GetHeadPosition();
    for (int i = 0; i < n; ++i) {
        AddTail(pNewList->GetNext(pos));
    }
}

template <class TYPE, class ARG_TYPE> void CList<TYPE, ARG_TYPE>::RemoveAll() {
    for (CNode* p = m_pHead; p != nullptr;) {
        // Read before the delete, as the link goes with the node.
        CNode* next = p->pNext;
        delete p;
        p = next;
    }
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
}

// Moves the position on before returning the element, so a caller that kept the old position may
// remove that element and continue. A null position throws, so loops must test for null first.
template <class TYPE, class ARG_TYPE> TYPE& CList<TYPE, ARG_TYPE>::GetNext(POSITION& rPosition) {
    CNode* p = NonEmpty(ToNode(rPosition));
    rPosition = ToPos(p->pNext);
    return p->data;
}

template <class TYPE, class ARG_TYPE> const TYPE& CList<TYPE, ARG_TYPE>::GetNext(POSITION& rPosition) const {
    // Shares the other overload, which changes only the caller's position, not the list.
    return const_cast<CList*>(this)->GetNext(rPosition);
}

template <class TYPE, class ARG_TYPE> TYPE& CList<TYPE, ARG_TYPE>::GetPrev(POSITION& rPosition) {
    CNode* p = NonEmpty(ToNode(rPosition));
    rPosition = ToPos(p->pPrev);
    return p->data;
}

template <class TYPE, class ARG_TYPE> const TYPE& CList<TYPE, ARG_TYPE>::GetPrev(POSITION& rPosition) const {
    return const_cast<CList*>(this)->GetPrev(rPosition);
}

// A neighbour missing on either side means the head or tail pointer is updated instead, so
// removing the sole element leaves both null.
template <class TYPE, class ARG_TYPE> void CList<TYPE, ARG_TYPE>::RemoveAt(POSITION position) {
    CNode* p = NonEmpty(ToNode(position));
    (p->pPrev != nullptr ? p->pPrev->pNext : m_pHead) = p->pNext;
    (p->pNext != nullptr ? p->pNext->pPrev : m_pTail) = p->pPrev;
    delete p;
    --m_nCount;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertBefore(POSITION position, ARG_TYPE newElement) {
    CNode* next = position != nullptr ? ToNode(position) : m_pHead;
    // Inserting before the head passes a null prev, which makes Link update m_pHead.
    return Link(next != nullptr ? next->pPrev : nullptr, next, newElement);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertAfter(POSITION position, ARG_TYPE newElement) {
    CNode* prev = position != nullptr ? ToNode(position) : m_pTail;
    return Link(prev, prev != nullptr ? prev->pNext : nullptr, newElement);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::Link(CNode* prev, CNode* next, ARG_TYPE newElement) {
    // Allocated and filled before any link changes, so an exception from the allocation or the
    // element's copy leaves the list as it was.
    auto* p = new CNode{next, prev, newElement};
    (prev != nullptr ? prev->pNext : m_pHead) = p;
    (next != nullptr ? next->pPrev : m_pTail) = p;
    ++m_nCount;
    return ToPos(p);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::Find(ARG_TYPE searchValue, POSITION startAfter) const {
    // The search starts after the given node, so passing the last result finds the next match.
    // From null it starts at the head.
    CNode* p = startAfter != nullptr ? ToNode(startAfter)->pNext : m_pHead;
    for (; p != nullptr; p = p->pNext) {
        if (p->data == searchValue) {
            return ToPos(p);
        }
    }
    return nullptr;
}

// Walks from the head, so the cost grows with the index. An index out of range gives null, not an
// exception.
template <class TYPE, class ARG_TYPE> POSITION CList<TYPE, ARG_TYPE>::FindIndex(int nIndex) const {
    if (nIndex < 0 || nIndex >= m_nCount) {
        return nullptr;
    }
    CNode* p = m_pHead;
    while (nIndex-- > 0) {
        p = p->pNext;
    }
    return ToPos(p);
}

template <class TYPE, class ARG_TYPE> void CList<TYPE, ARG_TYPE>::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(m_nCount));
        for (CNode* p = m_pHead; p != nullptr; p = p->pNext) {
            SerializeElements<TYPE>(ar, &p->data, 1);
        }
        return;
    }
    // Loaded elements are added behind those already in the list; unlike CArray, nothing is
    // removed first.
    for (DWORD n = ar.ReadCount(); n > 0; --n) {
        TYPE value{};
        SerializeElements<TYPE>(ar, &value, 1);
        AddTail(value);
    }
}
