/*
 * Run-time type records and their look-up by name. Each record points to its base class's record,
 * so kind-of tests are a walk up that chain, started from the record that the virtual
 * GetRuntimeClass returns. Static ClassRegistration objects fill one registry, which FromName
 * searches for dynamic creation and for Load. Store and Load carry a class through an archive as
 * schema and name.
 */
#include "platform/mfc/objects/CObject.h"

#include "platform/mfc/objects/CArchive.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

// CObject is the root, so its record is written by hand: the null base pointer ends the walk in
// IsDerivedFrom.
constinit CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr};
static const zvr::ClassRegistration zvrClassRegistration_CObject(RUNTIME_CLASS(CObject));

namespace {

// Longest class name an archive may carry; longer ones are taken as damage.
constexpr WORD kMaxClassNameLength = 64;

// The keys do not own their characters, so each registered name must outlive the map; the
// IMPLEMENT_ macros pass string literals.
std::unordered_map<std::string_view, CRuntimeClass*>& Registry() {
    static std::unordered_map<std::string_view, CRuntimeClass*> registry;
    return registry;
}

} // namespace

zvr::ClassRegistration::ClassRegistration(CRuntimeClass* pClass) {
    // The first record of a name wins, so a later duplicate cannot take over a stored name.
    Registry().emplace(pClass->m_lpszClassName, pClass);
}

CObject* CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr;
}

// Compares record addresses, not names. A class counts as derived from itself, and a null
// pBaseClass gives FALSE.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    for (const CRuntimeClass* p = this; p != nullptr; p = p->m_pBaseClass) {
        if (p == pBaseClass) {
            return TRUE;
        }
    }
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName) {
    if (lpszClassName == nullptr) {
        return nullptr;
    }
    auto it = Registry().find(lpszClassName);
    return it != Registry().end() ? it->second : nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCSTR lpszClassName) {
    CRuntimeClass* pClass = FromName(lpszClassName);
    return pClass != nullptr ? pClass->CreateObject() : nullptr;
}

void CRuntimeClass::Store(CArchive& ar) const {
    const auto nLen = static_cast<WORD>(std::strlen(m_lpszClassName));
    // The cast keeps the low 16 bits, so the VERSIONABLE_SCHEMA bit is not stored: 0x80000003 is
    // written as 3.
    ar << static_cast<WORD>(m_wSchema) << nLen;
    ar.Write(m_lpszClassName, nLen);
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum) {
    WORD wSchema = 0;
    WORD nLen = 0;
    ar >> wSchema >> nLen;
    *pwSchemaNum = wSchema;
    char name[kMaxClassNameLength];
    // The length is tested before the read, which would otherwise overrun name. At most 63 bytes
    // pass, leaving room for the terminator.
    if (nLen >= kMaxClassNameLength || ar.Read(name, nLen) != nLen) {
        return nullptr;
    }
    name[nLen] = '\0';
    if (std::strlen(name) != nLen) {
        return nullptr; // an embedded zero byte
    }
    return FromName(name);
}

CRuntimeClass* CObject::GetRuntimeClass() const {
    return RUNTIME_CLASS(CObject);
}

void CObject::Serialize(CArchive&) {}

void CObject::AssertValid() const {}

void CObject::Dump(CDumpContext&) const {}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CObject::IsSerializable() const {
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}
