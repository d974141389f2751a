// SearchParams, UVSearchParams and MSSearchParams: the owning arrays of the parameters of a
// library search (general, UV-spectrum and mass-spectrum searches), which the host and the
// data model fill and read. A copy owns clones of the elements.
#pragma once

#include "platform/framework/types/MObArray.h"

// An element: any parameter object that can clone itself.
class SearchParam : public CObject {
public:
    virtual SearchParam* Clone() const = 0;
};

// One class per kind of search, alike but for the name.
template <int Kind> class SearchParamArray : public MObArray {
public:
    SearchParamArray() : MObArray(1) {}
    SearchParamArray(const SearchParamArray& other) : MObArray(1) { AssignClones<SearchParam>(other); }
    // Owning: the elements are deleted and the source's cloned. Borrowing: the source's
    // pointers are shared.
    SearchParamArray& operator=(const SearchParamArray& other) {
        if (this != &other)
            AssignClones<SearchParam>(other);
        return *this;
    }
    ~SearchParamArray() override = default;
};

using SearchParams = SearchParamArray<0>;
using UVSearchParams = SearchParamArray<1>;
using MSSearchParams = SearchParamArray<2>;
