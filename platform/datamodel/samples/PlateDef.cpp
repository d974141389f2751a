/*
 * Keeps a plate layout through one archive routine that both saves and loads it, and checks its
 * numbers before a loaded one is accepted. Storing and fetching go through MethodStore under the
 * layout's name and type, and fetching by name first finds the id, then takes the path by id. Well
 * labels are worked out separately from an index.
 */
#include "platform/datamodel/samples/PlateDef.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"
#include "platform/datamodel/methods/MethodStore.h"

#include <cmath>
#include <string>

IMPLEMENT_SERIAL(PlateDef, CObject, 1)

namespace {

constexpr int kLetters = 26;

} // namespace

void PlateDef::Serialize(CArchive& ar) {
    // This one list serves both directions, so its order is the stored format: moving, adding or
    // dropping a member makes archives already written unreadable as they stand.
    zvr::archive::Io(ar, m_name, m_type, m_startCorner, m_width, m_height, m_wellDiameter, m_rows, m_columns,
                     m_rowPitch, m_colPitch, m_topOffset, m_leftOffset, m_rowShift, m_colShift,
                     m_rowShiftMode, m_colShiftMode, m_colLetters, m_rowLetters, m_rowColNames, m_serpentine,
                     m_rowsFirst);
    if (ar.IsLoading() && !IsValid()) {
        zvr::archive::Refuse();
    }
}

CString PlateDef::MakeLabel(int index) {
    std::string letters;
    // There is no zero digit, hence the n - 1 in both steps: 28 gives 27 % 26 = 1, "B", then 27 /
    // 26 = 1 gives "A" in front, so "AB".
    for (long n = index; n > 0; n = (n - 1) / kLetters) {
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % kLetters));
    }
    return CString(letters.c_str());
}

bool PlateDef::IsValid(CString* error) const {
    auto refuse = [this, error](const char* why) {
        if (error) {
            error->Format("The plate layout \"%s\" %s.", static_cast<LPCTSTR>(m_name), why);
        }
        return false;
    };
    const float sizes[] = {m_width, m_height, m_wellDiameter, m_rowPitch, m_colPitch};
    for (float size : sizes) {
        if (!std::isfinite(size) || size < 0.0f) {
            return refuse("has a size, diameter or pitch that is negative or not a number");
        }
    }
    const float places[] = {m_topOffset, m_leftOffset, m_rowShift, m_colShift};
    for (float place : places) {
        if (!std::isfinite(place)) {
            return refuse("has an offset or shift that is not a number");
        }
    }
    // Signs are tested first because two negative counts have a positive product. The product is
    // taken in 64 bits, since 100,000 by 100,000 would overflow an int. Zero rows or columns pass.
    if (m_rows < 0 || m_columns < 0 || static_cast<long long>(m_rows) * m_columns > MaxWells) {
        return refuse("has more wells than any plate holds");
    }
    return true;
}

int PlateDef::Store(int projectId) {
    const int id = MethodStore::Store(*this, m_name, StoredType, projectId, m_id);
    if (id != 0) {
        m_id = id;
    }
    return id;
}

PlateDef* PlateDef::Fetch(int id) {
    auto* def = static_cast<PlateDef*>(MethodStore::Fetch(id, RUNTIME_CLASS(PlateDef)));
    // The id is not part of the archive, so it is set here; a later Store then passes it on.
    if (def) {
        def->m_id = id;
    }
    return def;
}

PlateDef* PlateDef::Fetch(LPCTSTR name) {
    const int id = MethodStore::FindByName(name, StoredType);
    return id ? Fetch(id) : nullptr;
}
