// COleDateTime and COleDateTimeSpan: a moment as a DATE, the days since 30 December 1899
// with the time of day as the fraction, and a span in days. Before that day the whole
// part counts back while the fraction still counts forward: -1.25 is 29 December 1899,
// 06:00. Arithmetic and comparison work on the continuous time line.
#pragma once

#include "platform/mfc/objects/CString.h"
#include "platform/win32/WinTypes.h"

#include <ctime>

class COleDateTimeSpan;

class COleDateTime {
public:
    enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

    // Format flags: the date or the time alone.
    static constexpr DWORD VAR_TIMEVALUEONLY = 0x1;
    static constexpr DWORD VAR_DATEVALUEONLY = 0x2;

    COleDateTime() = default; // 0.0, valid: the null date's midnight
    COleDateTime(DATE dtSrc) { *this = dtSrc; }
    COleDateTime(time_t timeSrc) { *this = timeSrc; }
    COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) {
        SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
    }

    static COleDateTime GetCurrentTime(); // local time, to the second

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    DATE m_dt = 0;
    DateTimeStatus m_status = valid;

    // Components, -1 (AFX_OLE_DATETIME_ERROR) when not valid. Day of week 1 is Sunday.
    int GetYear() const { return Field(&tm::tm_year, 1900); }
    int GetMonth() const { return Field(&tm::tm_mon, 1); }
    int GetDay() const { return Field(&tm::tm_mday, 0); }
    int GetHour() const { return Field(&tm::tm_hour, 0); }
    int GetMinute() const { return Field(&tm::tm_min, 0); }
    int GetSecond() const { return Field(&tm::tm_sec, 0); }
    int GetDayOfWeek() const { return Field(&tm::tm_wday, 1); }
    int GetDayOfYear() const { return Field(&tm::tm_yday, 1); }

    // Years 100 to 9999, every field in its range; otherwise the status becomes invalid.
    // Returns 0 on success.
    int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    int SetDate(int nYear, int nMonth, int nDay) { return SetDateTime(nYear, nMonth, nDay, 0, 0, 0); }
    int SetTime(int nHour, int nMin, int nSec) { return SetDateTime(1899, 12, 30, nHour, nMin, nSec); }

    COleDateTime& operator=(DATE dtSrc);
    COleDateTime& operator=(time_t timeSrc);

    bool operator==(const COleDateTime& date) const;
    bool operator!=(const COleDateTime& date) const { return !(*this == date); }
    bool operator<(const COleDateTime& date) const;
    bool operator>(const COleDateTime& date) const { return date < *this; }
    bool operator<=(const COleDateTime& date) const { return !(date < *this); }
    bool operator>=(const COleDateTime& date) const { return !(*this < date); }

    // A null or invalid operand gives that status to the result.
    COleDateTime operator+(const COleDateTimeSpan& dateSpan) const;
    COleDateTime operator-(const COleDateTimeSpan& dateSpan) const;
    COleDateTime& operator+=(const COleDateTimeSpan& dateSpan) { return *this = *this + dateSpan; }
    COleDateTime& operator-=(const COleDateTimeSpan& dateSpan) { return *this = *this - dateSpan; }
    COleDateTimeSpan operator-(const COleDateTime& date) const;

    operator DATE() const { return m_dt; }

    // The user's default locale (English, United States): "M/D/YYYY h:mm:ss AM". The
    // date alone at midnight, the time alone on 30 December 1899, both otherwise, unless
    // a flag asks for one. Null gives "", invalid "Invalid DateTime".
    CString Format(DWORD dwFlags = 0, LCID lcid = 0x400) const;
    // strftime codes of the C library.
    CString Format(LPCTSTR pFormat) const;

private:
    bool ToTm(struct tm& out) const;
    // One calendar field plus offset, or AFX_OLE_DATETIME_ERROR when not valid.
    int Field(int tm::*field, int offset) const;
};

class COleDateTimeSpan {
public:
    enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };

    COleDateTimeSpan() = default;
    COleDateTimeSpan(double dblSpanSrc) : m_span(dblSpanSrc) {}
    COleDateTimeSpan(long lDays, int nHours, int nMins, int nSecs) {
        SetDateTimeSpan(lDays, nHours, nMins, nSecs);
    }

    DateTimeSpanStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeSpanStatus status) { m_status = status; }
    void SetDateTimeSpan(long lDays, int nHours, int nMins, int nSecs);

    double GetTotalDays() const { return m_span; }
    double GetTotalHours() const { return m_span * 24; }
    double GetTotalMinutes() const { return m_span * 24 * 60; }
    double GetTotalSeconds() const { return m_span * 24 * 60 * 60; }
    // Parts of the span rounded to the second; negative for a negative span.
    long GetDays() const;
    long GetHours() const;
    long GetMinutes() const;
    long GetSeconds() const;

    COleDateTimeSpan operator+(const COleDateTimeSpan& dateSpan) const;
    COleDateTimeSpan operator-(const COleDateTimeSpan& dateSpan) const;
    COleDateTimeSpan& operator+=(const COleDateTimeSpan& dateSpan) { return *this = *this + dateSpan; }
    COleDateTimeSpan& operator-=(const COleDateTimeSpan& dateSpan) { return *this = *this - dateSpan; }
    COleDateTimeSpan operator-() const;

    bool operator==(const COleDateTimeSpan& s) const { return m_span == s.m_span; }
    bool operator!=(const COleDateTimeSpan& s) const { return m_span != s.m_span; }
    bool operator<(const COleDateTimeSpan& s) const { return m_span < s.m_span; }
    bool operator>(const COleDateTimeSpan& s) const { return m_span > s.m_span; }
    bool operator<=(const COleDateTimeSpan& s) const { return m_span <= s.m_span; }
    bool operator>=(const COleDateTimeSpan& s) const { return m_span >= s.m_span; }

    operator double() const { return m_span; }

    double m_span = 0;
    DateTimeSpanStatus m_status = valid;

private:
    long long TotalSeconds() const;
};

#define AFX_OLE_DATETIME_ERROR (-1)
