/*
 * Archives id and date pairs, and finds and thins out such pairs in a list. Two pairs are equal
 * only if the id and the date to the second both agree.
 */
#include "platform/framework/types/IdentDates.h"

#include <set>
#include <tuple>

CArchive& operator<<(CArchive& ar, const IdentDate& ident) {
    const OraDate& d = ident.date;
    return ar << static_cast<DWORD>(ident.id) << static_cast<LONG>(d.GetYear())
              << static_cast<LONG>(d.GetMonth()) << static_cast<LONG>(d.GetDay())
              << static_cast<LONG>(d.GetHour()) << static_cast<LONG>(d.GetMinute())
              << static_cast<LONG>(d.GetSecond());
}

CArchive& operator>>(CArchive& ar, IdentDate& ident) {
    DWORD id = 0;
    LONG year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    ar >> id >> year >> month >> day >> hour >> minute >> second;
    ident.id = id;
    ident.date = OraDate(year, month, day, hour, minute, second);
    // Fields that form no real date, such as month 13, become the null date; the id is kept.
    if (!ident.date.IsValid())
        ident.date = OraDate();
    return ar;
}

BOOL IdentDates::Find(const IdentDate& ident, int& index, int start) const {
    for (int i = start < 0 ? 0 : start; i < GetSize(); ++i)
        if (GetAt(i) == ident) {
            index = i;
            return TRUE;
        }
    return FALSE;
}

void IdentDates::RemoveDuplicates() {
    std::set<std::pair<UINT, OraDate>> seen;
    int kept = 0;
    for (int i = 0; i < GetSize(); ++i) {
        // Compacts in place: kept never passes i, so no unread pair is overwritten. A, B, A, C
        // becomes A, B, C with kept at 3, and SetSize cuts the rest.
        const IdentDate ident = GetAt(i);
        if (seen.insert({ident.id, ident.date}).second)
            SetAt(kept++, ident);
    }
    SetSize(kept);
}
