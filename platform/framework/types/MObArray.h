// An object array with an owns-elements flag: an owning array deletes its elements when
// they are removed with DeleteAll or DeleteAt and when it is destroyed.
#pragma once

#include "platform/mfc/collections/CObArray.h"

#include <vector>

class SortParams;

class MObArray : public CObArray {
    DECLARE_SERIAL(MObArray)
public:
    // elementClass: the class every element is of or derives from, checked as elements load; null for any.
    explicit MObArray(int ownsElements = 1, const CRuntimeClass* elementClass = nullptr)
        : m_owns(ownsElements), m_elementClass(elementClass) {}
    ~MObArray() override;

    int OwnsElements() const { return m_owns; }
    void SetOwnsElements(int owns) { m_owns = owns; }

    // Empties the array, deleting the elements when it owns them (an element held twice is
    // deleted once).
    void DeleteAll();
    // Removes `count` elements from `index` (clipped to the array), deleting them when owning.
    void DeleteAt(int index, int count = 1);
    // Whether `element` is held at or after `start`; its index in `index`.
    BOOL FindElement(const CObject* element, int& index, int start = 0) const;
    // Stable sort by the keys; the elements are the objects the keys' fields read.
    void Sort(const SortParams& params);

    // The assignment of the typed arrays: empties this array (deleting owned elements),
    // then appends a Clone() of each element of `source` when owning, else its pointers.
    // The clones are made first, so a source that borrows this array's own elements works.
    template <class T> void AssignClones(const MObArray& source) {
        if (&source == this)
            return;
        std::vector<CObject*> copies;
        copies.reserve(static_cast<size_t>(source.GetSize()));
        for (int i = 0; i < source.GetSize(); ++i) {
            T* element = static_cast<T*>(source.GetAt(i));
            copies.push_back(m_owns && element ? element->Clone() : element);
        }
        DeleteAll();
        for (CObject* element : copies)
            Add(element);
    }

    // The count, then each element with its class; loading replaces the elements. An owning
    // array takes only elements written in it in full: a reference to an object read before
    // (held by another owner, or the array itself) fails the load, as does an element of another
    // class than the array's element class. A load that fails deletes
    // what it had read and leaves the array empty.
    void Serialize(CArchive& ar) override;

private:
    int m_owns;
    const CRuntimeClass* m_elementClass;
};
