/*
 * Converts the database date to and from its text form and COleDateTime, and checks that its
 * fields form a real date. The constructor from numbers stores them unchecked, so callers with
 * outside values must ask IsValid; Parse does so itself before it changes the object.
 */
#include "platform/framework/types/OraDate.h"

#include <cstdio>
#include <cstring>

namespace {
int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap only when divisible by 400: 2000 has a 29 February, 1900 has not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}
} // namespace

OraDate::OraDate(int year, int month, int day, int hour, int minute, int second)
    : m_year(year), m_month(month), m_day(day), m_hour(hour), m_minute(minute), m_second(second) {}

OraDate::OraDate(const COleDateTime& moment) {
    if (moment.GetStatus() != COleDateTime::valid)
        return;
    *this = OraDate(moment.GetYear(), moment.GetMonth(), moment.GetDay(), moment.GetHour(),
                    moment.GetMinute(), moment.GetSecond());
}

COleDateTime OraDate::ToOleDateTime() const {
    return COleDateTime(m_year, m_month, m_day, m_hour, m_minute, m_second);
}

bool OraDate::IsValid() const {
    // The month is checked before DaysInMonth, which indexes its table with month - 1.
    return m_year >= 1 && m_year <= 9999 && m_month >= 1 && m_month <= 12 && m_day >= 1 &&
           m_day <= DaysInMonth(m_year, m_month) && m_hour >= 0 && m_hour < 24 && m_minute >= 0 &&
           m_minute < 60 && m_second >= 0 && m_second < 60;
}

CString OraDate::Format() const {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", m_year, m_month, m_day, m_hour,
                  m_minute, m_second);
    return CString(text);
}

bool OraDate::Parse(LPCTSTR text) {
    if (!text)
        return false;
    OraDate d;
    d.m_hour = d.m_minute = d.m_second = 0;
    int used = 0;
    const size_t length = std::strlen(text);
    // Each %n notes how far the text was read and is not counted in fields. "2024-02-29" gives 3
    // fields and 10 characters, a full text 6 and 19. "2024-02-29 10:30" gives 5 and is refused,
    // and trailing characters fail the length test.
    const int fields = std::sscanf(text, "%4d-%2d-%2d%n %2d:%2d:%2d%n", &d.m_year, &d.m_month, &d.m_day,
                                   &used, &d.m_hour, &d.m_minute, &d.m_second, &used);
    if ((fields != 3 && fields != 6) || static_cast<size_t>(used) != length || !d.IsValid())
        return false;
    *this = d;
    return true;
}
