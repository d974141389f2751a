// CArray, the growable array under every array class, and CTypedPtrArray, a typed face on
// a pointer array.
#pragma once

#include "platform/mfc/objects/CArchive.h"
#include "platform/mfc/objects/CException.h"
#include "platform/mfc/objects/CObject.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

// Elements go to an archive one by one through the archive's operators, so their bytes do not
// depend on the in-memory layout. Types without such operators cannot be stored.
template <class TYPE> void SerializeElements(CArchive& ar, TYPE* pElements, int nCount) {
    // The choice is made at compile time, and a type needs both operators to pass.
    // CArray::Serialize is virtual and may be compiled for element types that cannot be archived,
    // so those must still compile here and fail only when run.
    if constexpr (requires(CArchive & a, TYPE & v) {
                      a << v;
                      a >> v;
                  }) {
        for (int i = 0; i < nCount; ++i) {
            if (ar.IsStoring()) {
                ar << pElements[i];
            } else {
                ar >> pElements[i];
            }
        }
    } else if (nCount > 0) {
        // Zero elements do not get here, so an empty array of such a type is archived as its count
        // alone.
        AfxThrowNotSupportedException();
    }
}

// Throws a standard exception, so a handler for std::exception catches it. CList uses it for null
// positions too.
[[noreturn]] inline void ZvrThrowIndexError() {
    throw std::out_of_range("collection index out of range");
}

// The elements lie in one vector, and SetSize decides how much capacity to reserve. Growth can
// move them, so a reference or pointer from ElementAt, operator[] or GetData must not be used
// after a call that adds elements.
template <class TYPE, class ARG_TYPE = const TYPE&> class CArray : public CObject {
public:
    CArray() = default;
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;

    int GetSize() const { return static_cast<int>(m_data.size()); }
    // Gives -1 for an empty array, so a loop up to and including it does not run.
    int GetUpperBound() const { return GetSize() - 1; }
    // Growing beyond the allocation reserves nGrowBy more elements, or, with no grow-by set,
    // an eighth of the size (at least 4). Size 0 frees the storage.
    void SetSize(int nNewSize, int nGrowBy = -1);
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { SetSize(0); }

    const TYPE& GetAt(int nIndex) const { return m_data[Checked(nIndex)]; }
    void SetAt(int nIndex, ARG_TYPE newElement) { m_data[Checked(nIndex)] = newElement; }
    TYPE& ElementAt(int nIndex) { return m_data[Checked(nIndex)]; }
    const TYPE& operator[](int nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](int nIndex) { return ElementAt(nIndex); }
    const TYPE* GetData() const { return m_data.data(); }
    TYPE* GetData() { return m_data.data(); }

    void SetAtGrow(int nIndex, ARG_TYPE newElement);
    int Add(ARG_TYPE newElement);
    // Appends a copy of src; returns the index of its first element.
    int Append(const CArray& src);
    void Copy(const CArray& src);

    void InsertAt(int nIndex, ARG_TYPE newElement, int nCount = 1);
    void InsertAt(int nStartIndex, CArray* pNewArray);
    void RemoveAt(int nIndex, int nCount = 1);

    void Serialize(CArchive& ar) override;

protected:
    // The range test uses the signed value; a negative index cast to size_t first would become a
    // huge number.
    size_t Checked(int nIndex) const {
        if (nIndex < 0 || nIndex >= GetSize()) {
            ZvrThrowIndexError();
        }
        return static_cast<size_t>(nIndex);
    }

    std::vector<TYPE> m_data;
    // 0 selects the default step worked out in SetSize.
    int m_nGrowBy = 0;
};

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::SetSize(int nNewSize, int nGrowBy) {
    if (nNewSize < 0) {
        ZvrThrowIndexError();
    }
    // A negative nGrowBy keeps the stored step, and 0 brings back the default.
    if (nGrowBy >= 0) {
        m_nGrowBy = nGrowBy;
    }
    if (nNewSize == 0) {
        // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
        std::vector<TYPE>().swap(m_data);
        return;
    }
    auto newSize = static_cast<size_t>(nNewSize);
    if (newSize > m_data.capacity()) {
        size_t newMax = newSize;
        if (m_data.capacity() == 0) {
            // With a grow-by of 50, a first SetSize(3) reserves 50 elements, enough for 47 more
            // before the next allocation.
            newMax = std::max(newSize, static_cast<size_t>(m_nGrowBy));
        } else {
            // Geometric by default, so that adding n elements costs linear time.
            size_t grow =
                m_nGrowBy != 0 ? static_cast<size_t>(m_nGrowBy) : std::max<size_t>(4, m_data.size() / 8);
            // At size and capacity 100 with no step set, one more element asks for 112, since 100
            // / 8 is 12. At 8 it asks for 12, because the minimum of 4 wins. A larger request,
            // such as 500, is reserved as it is.
            newMax = std::max(newSize, m_data.capacity() + grow);
        }
        m_data.reserve(newMax);
    }
    m_data.resize(newSize);
}

// Setting index 5 in an array of 3 makes the size 6, with elements 3 and 4 value-initialised: null
// for pointers, 0 for numbers.
template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(int nIndex, ARG_TYPE newElement) {
    if (nIndex < 0) {
        ZvrThrowIndexError();
    }
    TYPE value = newElement; // newElement may refer into this array
    if (nIndex >= GetSize()) {
        SetSize(nIndex + 1);
    }
    m_data[static_cast<size_t>(nIndex)] = std::move(value);
}

template <class TYPE, class ARG_TYPE> int CArray<TYPE, ARG_TYPE>::Add(ARG_TYPE newElement) {
    int nIndex = GetSize();
    SetAtGrow(nIndex, newElement);
    return nIndex;
}

template <class TYPE, class ARG_TYPE> int CArray<TYPE, ARG_TYPE>::Append(const CArray& src) {
    int nOldSize = GetSize();
    // Read before the array grows, so an array can be appended to itself: 1 2 becomes 1 2 1 2.
    int nCount = src.GetSize();
    SetSize(nOldSize + nCount);
    for (int i = 0; i < nCount; ++i) {
        m_data[static_cast<size_t>(nOldSize + i)] = src.m_data[static_cast<size_t>(i)];
    }
    return nOldSize;
}

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src) {
    if (this != &src) {
        SetSize(src.GetSize());
        std::copy(src.m_data.begin(), src.m_data.end(), m_data.begin());
    }
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(int nIndex, ARG_TYPE newElement, int nCount) {
    if (nIndex < 0 || nCount < 0) {
        ZvrThrowIndexError();
    }
    if (nCount == 0) {
        return;
    }
    // Copied first, since newElement may refer into this array, where the resize and the move
    // would disturb it.
    TYPE value = newElement;
    int nOldSize = GetSize();
    if (nIndex >= nOldSize) {
        SetSize(nIndex + nCount); // past the end: the gap is default elements
    } else {
        SetSize(nOldSize + nCount);
        // Moves from the back because source and target can overlap. Inserting 3 elements at index
        // 2 of 5 moves 2..4 to 5..7, and the fill then writes 2..4.
        std::move_backward(m_data.begin() + nIndex, m_data.begin() + nOldSize,
                           m_data.begin() + nOldSize + nCount);
    }
    std::fill(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount, value);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(int nStartIndex, CArray* pNewArray) {
    int nCount = pNewArray->GetSize();
    if (nCount == 0) {
        return;
    }
    std::vector<TYPE> items(pNewArray->m_data); // pNewArray may be this array
    // Opens the gap with copies of the first element, which the next line overwrites with the real
    // items.
    InsertAt(nStartIndex, items[0], nCount);
    std::copy(items.begin(), items.end(), m_data.begin() + nStartIndex);
}

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::RemoveAt(int nIndex, int nCount) {
    // Subtracting avoids the overflow that nIndex + nCount could have. An index beyond the size
    // makes the right side negative and is refused; an index equal to the size passes only with a
    // count of 0.
    if (nIndex < 0 || nCount < 0 || nCount > GetSize() - nIndex) {
        ZvrThrowIndexError();
    }
    m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
}

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(GetSize()));
        SerializeElements<TYPE>(ar, m_data.data(), GetSize());
        return;
    }
    // Loaded in pieces, so a damaged count ends at the end of the data, not in a huge allocation.
    DWORD nCount = ar.ReadCount();
    // The old elements go before the first piece is read, so an exception part way does not bring
    // them back.
    RemoveAll();
    constexpr DWORD kPiece = 4096;
    for (DWORD done = 0; done < nCount;) {
        DWORD n = std::min(kPiece, nCount - done);
        // A count of 10000 is read as 4096, 4096 and 1808. The data pointer is fetched again for
        // each piece because SetSize may move the storage.
        SetSize(static_cast<int>(done + n));
        SerializeElements<TYPE>(ar, m_data.data() + done, static_cast<int>(n));
        done += n;
    }
}

// A pointer array that takes and hands out TYPE pointers.
template <class BASE_CLASS, class TYPE> class CTypedPtrArray : public BASE_CLASS {
public:
    // Reference to one element: reads as TYPE, assigns through SetAt.
    class Ref {
    public:
        // Keeps the array and the index, not the element's address, so the reference still works
        // after the array has grown.
        Ref(BASE_CLASS& array, int nIndex) : m_array(array), m_nIndex(nIndex) {}
        operator TYPE() const { return static_cast<TYPE>(m_array.GetAt(m_nIndex)); }
        TYPE operator->() const { return static_cast<TYPE>(m_array.GetAt(m_nIndex)); }
        Ref& operator=(TYPE ptr) {
            m_array.SetAt(m_nIndex, ptr);
            return *this;
        }
        // Makes a[i] = a[j] copy the pointer from one element to the other. The reference member
        // rules out a generated assignment operator.
        Ref& operator=(const Ref& other) { return *this = static_cast<TYPE>(other); }

    private:
        BASE_CLASS& m_array;
        int m_nIndex;
    };

    // The cast does not check the object's real type, so a wrong pointer stored through the base
    // class goes unnoticed here.
    TYPE GetAt(int nIndex) const { return static_cast<TYPE>(BASE_CLASS::GetAt(nIndex)); }
    Ref ElementAt(int nIndex) { return Ref(*this, nIndex); }
    TYPE operator[](int nIndex) const { return GetAt(nIndex); }
    Ref operator[](int nIndex) { return Ref(*this, nIndex); }
    void SetAt(int nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
    void SetAtGrow(int nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
    int Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
    int Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
    void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
    void InsertAt(int nIndex, TYPE newElement, int nCount = 1) {
        BASE_CLASS::InsertAt(nIndex, newElement, nCount);
    }
    void InsertAt(int nStartIndex, CTypedPtrArray* pNewArray) {
        BASE_CLASS::InsertAt(nStartIndex, pNewArray);
    }
};
