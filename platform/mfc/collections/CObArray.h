// The array classes: objects, untyped pointers, strings and unsigned integers. Each is a
// CArray; the serialisable ones write their count and then their elements (objects with
// WriteObject, so shared and nested objects keep their identity).
#pragma once

#include "platform/mfc/collections/CArray.h"
#include "platform/mfc/objects/CString.h"

class CObArray : public CArray<CObject*, CObject*> {
    DECLARE_SERIAL(CObArray)
public:
    // Loading replaces the elements; a load that fails deletes the objects it had read in full.
    void Serialize(CArchive& ar) override;
};

class CPtrArray : public CArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
};

class CStringArray : public CArray<CString, const CString&> {
    DECLARE_SERIAL(CStringArray)
};

class CDWordArray : public CArray<DWORD, DWORD> {
    DECLARE_SERIAL(CDWordArray)
};

class CWordArray : public CArray<WORD, WORD> {
    DECLARE_SERIAL(CWordArray)
};

class CByteArray : public CArray<BYTE, BYTE> {
    DECLARE_SERIAL(CByteArray)
};
