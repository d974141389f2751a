/*
 * Converts between calendar fields, DATE numbers and C library times, and does arithmetic on them.
 * SetDateTime and ToTm are the two directions; both go through a day count from 1 January 1970,
 * shifted by kNullDay. A DATE does not rise steadily below zero, so sums, differences and
 * comparisons of dates first map it with Linear, and a resulting date comes back through
 * FromLinear. A status travels beside each value, and Combined merges the statuses of two
 * operands.
 */
#include "platform/mfc/objects/COleDateTime.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Whole parts of the first and the last day a DATE may hold: 1 January 100 and
// 31 December 9999, each with all of its hours.
constexpr double kMinDay = -657434.0;
constexpr double kMaxDay = 2958465.0;
constexpr long long kSecondsPerDay = 86400;

// Days since 1 January 1970 of a day of the proleptic Gregorian calendar.
constexpr long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day at the very end; January and February
    // belong to the year before. 1 January 1970 thus has y 1969, era 4 and yoe 369.
    y -= m <= 2;
    long long era = (y >= 0 ? y : y - 399) / 400;
    unsigned yoe = static_cast<unsigned>(y - era * 400);
    // March is month 0 and January month 10. (153 * month + 2) / 5 is the number of days before
    // the month: 1532 / 5 = 306 for January.
    unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 moves day 0 from 1 March of year 0 to 1
    // January 1970: 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of DaysFromCivil. Day 0 gives era 4, doe 135080, yoe 369, doy 306 and mp 10, which
// is 1 January; the last line adds the year back for January and February.
void CivilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before dividing by 365; otherwise days late in the era would land in
    // a later year.
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}

// A constant, so that dates made while other files are initialised (the null dates) find it set.
constexpr long long kNullDay = DaysFromCivil(1899, 12, 30);

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// The last half second of 31 December 9999 is out: it would round into the year 10000.
bool InRange(double dt) {
    // The fraction of a negative DATE points away from zero, so the first day extends to just
    // above kMinDay - 1. A NaN fails the comparison and is out of range.
    return dt > kMinDay - 1 && dt < kMaxDay + 1 - 0.5 / kSecondsPerDay;
}

// The continuous time line, where the fraction of a negative DATE counts backwards.
double Linear(DATE dt) {
    if (dt >= 0)
        return dt;
    // For -2.75 the day is -2 and the result -2 + 0.75 = -1.25. A value between -1 and 0 lands on
    // day 0: -0.25 becomes 0.25, the same moment.
    double day = std::ceil(dt);
    return day + (day - dt);
}

DATE FromLinear(double line) {
    if (line >= 0)
        return line;
    // Undoes Linear: -1.25 has floor -2 and fraction 0.75, giving -2.75.
    double day = std::floor(line);
    return day - (line - day);
}

// Null outranks invalid, and invalid outranks valid. b is an int so that a span's status can be
// passed too; both enums must keep the same numbers.
COleDateTime::DateTimeStatus Combined(COleDateTime::DateTimeStatus a, int b) {
    if (a == COleDateTime::null || b == COleDateTime::null)
        return COleDateTime::null;
    if (a == COleDateTime::invalid || b == COleDateTime::invalid)
        return COleDateTime::invalid;
    return COleDateTime::valid;
}

// The constructor checks the range, so a sum of valid operands that leaves the calendar becomes
// invalid. An operand's own null or invalid status takes precedence over that check.
COleDateTime FromLinearChecked(double line, COleDateTime::DateTimeStatus status) {
    COleDateTime result(FromLinear(line));
    if (status != COleDateTime::valid || result.GetStatus() != COleDateTime::valid)
        result.SetStatus(status != COleDateTime::valid ? status : COleDateTime::invalid);
    return result;
}

} // namespace

// ---- COleDateTime ----

COleDateTime COleDateTime::GetCurrentTime() {
    return COleDateTime(time(nullptr));
}

// An out-of-range value is kept in m_dt and only marked invalid, whereas SetDateTime resets m_dt
// to 0 on failure.
COleDateTime& COleDateTime::operator=(DATE dtSrc) {
    m_dt = dtSrc;
    m_status = InRange(dtSrc) ? valid : invalid;
    return *this;
}

COleDateTime& COleDateTime::operator=(time_t timeSrc) {
    struct tm local = {};
    if (!localtime_r(&timeSrc, &local)) {
        m_dt = 0;
        m_status = invalid;
        return *this;
    }
    SetDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec);
    return *this;
}

int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) {
    // The month is tested before DaysInMonth runs, because that indexes its table with m - 1.
    if (nYear < 100 || nYear > 9999 || nMonth < 1 || nMonth > 12 || nDay < 1 ||
        nDay > DaysInMonth(nYear, nMonth) || nHour < 0 || nHour > 23 || nMin < 0 || nMin > 59 || nSec < 0 ||
        nSec > 59) {
        m_dt = 0;
        m_status = invalid;
        return 1;
    }
    double days = static_cast<double>(
        DaysFromCivil(nYear, static_cast<unsigned>(nMonth), static_cast<unsigned>(nDay)) - kNullDay);
    double time = (nHour * 3600 + nMin * 60 + nSec) / static_cast<double>(kSecondsPerDay);
    // Before the null day the time is subtracted, as the fraction's size is the time of day: 28
    // December 1899, 18:00 is -2 - 0.75 = -2.75.
    m_dt = days >= 0 ? days + time : days - time;
    m_status = valid;
    return 0;
}

// The calendar fields, to the nearest second.
bool COleDateTime::ToTm(struct tm& out) const {
    // m_dt and m_status can be set directly from outside, so the range is tested again before the
    // conversion to an integer day.
    if (m_status != valid || !InRange(m_dt))
        return false;
    double whole = std::trunc(m_dt);
    long long day = static_cast<long long>(whole);
    long long seconds = std::llround(std::fabs(m_dt - whole) * kSecondsPerDay);
    // Rounding can reach a full 86400 seconds; that is midnight of the next day, not hour 24.
    if (seconds >= kSecondsPerDay) {
        seconds -= kSecondsPerDay;
        ++day;
    }
    int y, m, d;
    long long civil = day + kNullDay;
    CivilFromDays(civil, y, m, d);
    out = {};
    out.tm_year = y - 1900;
    out.tm_mon = m - 1;
    out.tm_mday = d;
    out.tm_hour = static_cast<int>(seconds / 3600);
    out.tm_min = static_cast<int>(seconds / 60 % 60);
    out.tm_sec = static_cast<int>(seconds % 60);
    // The second % 7 keeps the result in 0 to 6 for days before 1970, where the first remainder
    // may be negative.
    out.tm_wday = static_cast<int>(((civil + 4) % 7 + 7) % 7); // 1 January 1970 was a Thursday
    out.tm_yday = static_cast<int>(civil - DaysFromCivil(y, 1, 1));
    return true;
}

int COleDateTime::Field(int tm::*field, int offset) const {
    struct tm t;
    return ToTm(t) ? t.*field + offset : AFX_OLE_DATETIME_ERROR;
}

bool COleDateTime::operator==(const COleDateTime& date) const {
    return m_status == date.m_status && Linear(m_dt) == Linear(date.m_dt);
}

bool COleDateTime::operator<(const COleDateTime& date) const {
    // Orders by moment alone; unlike operator==, the status plays no part.
    return Linear(m_dt) < Linear(date.m_dt);
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& dateSpan) const {
    return FromLinearChecked(Linear(m_dt) + dateSpan.m_span, Combined(m_status, dateSpan.m_status));
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& dateSpan) const {
    return FromLinearChecked(Linear(m_dt) - dateSpan.m_span, Combined(m_status, dateSpan.m_status));
}

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& date) const {
    COleDateTimeSpan span(Linear(m_dt) - Linear(date.m_dt));
    span.SetStatus(static_cast<COleDateTimeSpan::DateTimeSpanStatus>(Combined(m_status, date.m_status)));
    return span;
}

CString COleDateTime::Format(DWORD dwFlags, LCID lcid) const {
    struct tm t;
    // Null must be tested first, since ToTm also fails for it and would give the invalid text.
    if (m_status == null)
        return CString();
    if (!ToTm(t))
        return CString("Invalid DateTime");
    bool nullDay = t.tm_year == -1 && t.tm_mon == 11 && t.tm_mday == 30;
    bool midnight = t.tm_hour == 0 && t.tm_min == 0 && t.tm_sec == 0;
    bool showDate = !(dwFlags & VAR_TIMEVALUEONLY) && ((dwFlags & VAR_DATEVALUEONLY) || !nullDay);
    // At midnight on the null day the time is still shown, so the default result there is
    // "12:00:00 AM" and not empty.
    bool showTime = !(dwFlags & VAR_DATEVALUEONLY) && ((dwFlags & VAR_TIMEVALUEONLY) || nullDay || !midnight);
    CString date, time;
    if (showDate)
        date.Format("%d/%d/%04d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900);
    // Maps hours to a 12-hour clock: 0 gives 11 % 12 + 1 = 12, and 13 gives 24 % 12 + 1 = 1.
    if (showTime)
        time.Format("%d:%02d:%02d %s", (t.tm_hour + 11) % 12 + 1, t.tm_min, t.tm_sec,
                    t.tm_hour < 12 ? "AM" : "PM");
    if (showDate && showTime)
        return date + " " + time;
    return showDate ? date : time;
}

CString COleDateTime::Format(LPCTSTR pFormat) const {
    struct tm t;
    if (m_status == null)
        return CString();
    if (!ToTm(t))
        return CString("Invalid DateTime");
    if (!pFormat || !*pFormat)
        return CString();
    // strftime gives 0 both for an empty result and for a full buffer: grow a few times.
    std::string buffer(256, '\0');
    for (int attempt = 0; attempt < 8; ++attempt, buffer.resize(buffer.size() * 4)) {
        size_t n = strftime(buffer.data(), buffer.size(), pFormat, &t);
        if (n > 0)
            return CString(buffer.data(), static_cast<int>(n));
    }
    return CString();
}

// ---- COleDateTimeSpan ----

void COleDateTimeSpan::SetDateTimeSpan(long lDays, int nHours, int nMins, int nSecs) {
    // Fields are not range-checked and simply add up: 0 days and 36 hours make 1.5. The double
    // factors keep large hour counts from overflowing an int.
    m_span = lDays + (nHours * 3600.0 + nMins * 60.0 + nSecs) / kSecondsPerDay;
    m_status = valid;
}

long long COleDateTimeSpan::TotalSeconds() const {
    // The getters all split this one rounded total, so their parts agree: 0.99999999 days is 86400
    // seconds, read as 1 day and 0 hours. For -1.5 days they give -1 and -12.
    return std::llround(m_span * kSecondsPerDay);
}

long COleDateTimeSpan::GetDays() const {
    return static_cast<long>(TotalSeconds() / kSecondsPerDay);
}
long COleDateTimeSpan::GetHours() const {
    return static_cast<long>(TotalSeconds() / 3600 % 24);
}
long COleDateTimeSpan::GetMinutes() const {
    return static_cast<long>(TotalSeconds() / 60 % 60);
}
long COleDateTimeSpan::GetSeconds() const {
    return static_cast<long>(TotalSeconds() % 60);
}

namespace {

COleDateTimeSpan SpanWithStatus(double span, int a, int b) {
    COleDateTimeSpan result(span);
    result.SetStatus(static_cast<COleDateTimeSpan::DateTimeSpanStatus>(
        Combined(static_cast<COleDateTime::DateTimeStatus>(a), b)));
    return result;
}

} // namespace

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& dateSpan) const {
    return SpanWithStatus(m_span + dateSpan.m_span, m_status, dateSpan.m_status);
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& dateSpan) const {
    return SpanWithStatus(m_span - dateSpan.m_span, m_status, dateSpan.m_status);
}

COleDateTimeSpan COleDateTimeSpan::operator-() const {
    // valid is the neutral value in Combined, so the span's own status is kept.
    return SpanWithStatus(-m_span, m_status, valid);
}
