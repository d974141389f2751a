// The database date type: a calendar date and time to the second. The null date is
// 30 December 1899, midnight.
#pragma once

#include "platform/mfc/objects/COleDateTime.h"
#include "platform/mfc/objects/CString.h"

class OraDate {
public:
    OraDate() = default; // the null date
    OraDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // A null or invalid moment gives the null date.
    explicit OraDate(const COleDateTime& moment);
    COleDateTime ToOleDateTime() const;

    int GetYear() const { return m_year; }
    int GetMonth() const { return m_month; }
    int GetDay() const { return m_day; }
    int GetHour() const { return m_hour; }
    int GetMinute() const { return m_minute; }
    int GetSecond() const { return m_second; }
    bool IsNull() const { return *this == OraDate(); }
    // Whether the fields form a real date and time.
    bool IsValid() const;

    // The stored form, "YYYY-MM-DD HH:MM:SS".
    CString Format() const;
    // Reads the stored form (a date alone means midnight); false, leaving the date as it
    // was, for any other text.
    bool Parse(LPCTSTR text);

    auto operator<=>(const OraDate&) const = default;

private:
    int m_year = 1899;
    int m_month = 12;
    int m_day = 30;
    int m_hour = 0;
    int m_minute = 0;
    int m_second = 0;
};
