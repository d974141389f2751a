/*
 * Tests dates stored as a count of days from 30 December 1899, with the time of day as the
 * fraction, and the spans between them. Values are built from calendar fields or raw numbers, then
 * read back as fields, text or differences. A status of valid, null or invalid travels with each
 * value and decides what formatting and arithmetic yield. The hardest cases are days before the
 * zero date, where the stored number does not rise steadily with time.
 */
#include "platform/mfc/objects/COleDateTime.h"

#include <gtest/gtest.h>

TEST(COleDateTime, DefaultFormatShowsWhatIsThere) {
    // The raw numbers test rounding to whole seconds. 0.99999999 is under a millisecond short of a
    // full day and becomes the next date. 2958465.99998 is about 1.7 seconds before midnight, so
    // it still shows 11:59:58 PM on the last supported day.
    struct Case {
        COleDateTime date;
        DWORD flags;
        const char* expected;
    } cases[] = {
        {COleDateTime(2024, 3, 5, 0, 0, 0), 0, "3/5/2024"},             // midnight: the date alone
        {COleDateTime(2024, 3, 5, 14, 7, 9), 0, "3/5/2024 2:07:09 PM"}, // both
        {COleDateTime(2024, 12, 25, 0, 0, 1), 0, "12/25/2024 12:00:01 AM"},
        {COleDateTime(1899, 12, 30, 13, 5, 0), 0, "1:05:00 PM"}, // the null date's day: the time alone
        {COleDateTime(1899, 12, 30, 0, 0, 0), 0, "12:00:00 AM"}, // the null date itself
        {COleDateTime(1899, 12, 29, 6, 0, 0), 0, "12/29/1899 6:00:00 AM"},
        {COleDateTime(1800, 1, 1, 0, 0, 0), 0, "1/1/1800"},
        {COleDateTime(100, 1, 1, 12, 0, 0), 0, "1/1/0100 12:00:00 PM"},
        {COleDateTime(1899, 12, 30, 0, 0, 0), COleDateTime::VAR_DATEVALUEONLY, "12/30/1899"},
        {COleDateTime(2024, 3, 5, 0, 0, 0), COleDateTime::VAR_TIMEVALUEONLY, "12:00:00 AM"},
        {COleDateTime(2024, 3, 5, 9, 30, 0), COleDateTime::VAR_DATEVALUEONLY, "3/5/2024"},
        {COleDateTime(0.99999999), 0, "12/31/1899"}, // rounds to the next midnight
        {COleDateTime(2023, 2, 29, 0, 0, 0), 0, "Invalid DateTime"},
        {COleDateTime(2958465.99998), 0, "12/31/9999 11:59:58 PM"},
        {COleDateTime(2958465.9999999), 0, "Invalid DateTime"}, // would round into the year 10000
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.date.Format(c.flags), c.expected) << c.date.m_dt;

    // A null date formats as empty text even when a pattern is given, unlike an invalid one, which
    // gives a message.
    COleDateTime empty;
    empty.SetStatus(COleDateTime::null);
    EXPECT_STREQ(empty.Format(), "");
    EXPECT_STREQ(empty.Format("%Y"), "");
}

TEST(COleDateTime, NegativeDatesCountTheTimeForward) {
    // The whole part, -1, picks the day before the zero date, and the fraction counts forward from
    // that midnight without its sign: 0.25 of a day is 06:00.
    COleDateTime date(-1.25);
    EXPECT_EQ(date.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(date.GetYear(), 1899);
    EXPECT_EQ(date.GetMonth(), 12);
    EXPECT_EQ(date.GetDay(), 29);
    EXPECT_EQ(date.GetHour(), 6);
    EXPECT_EQ(COleDateTime(1899, 12, 29, 18, 0, 0).m_dt, -1.75);
    EXPECT_EQ(COleDateTime(1899, 12, 30, 0, 0, 0).m_dt, 0.0);

    // 06:00 comes before 18:00 on the same day, though -1.25 > -1.75.
    EXPECT_LT(COleDateTime(-1.25), COleDateTime(-1.75));
    // Subtracting the stored numbers would give 1.25 + 1.75 = 3 days, or 72 hours. Both have to be
    // put on a steady time line first, which gives the true 36.
    COleDateTime evening(1899, 12, 29, 18, 0, 0);
    COleDateTime nextMorning(1899, 12, 31, 6, 0, 0);
    EXPECT_DOUBLE_EQ((nextMorning - evening).GetTotalHours(), 36.0);
    COleDateTime back = nextMorning - COleDateTimeSpan(2, 0, 0, 0);
    EXPECT_EQ(back.m_dt, -1.25);
    EXPECT_EQ(back + COleDateTimeSpan(0, 12, 0, 0), evening);
}

TEST(COleDateTime, FieldsAndStrftimeFormats) {
    COleDateTime date(2024, 3, 5, 14, 7, 9);
    // Days of the week count from Sunday as 1.
    EXPECT_EQ(date.GetDayOfWeek(), 3); // Tuesday
    // 31 days of January, 29 of February in a leap year, and 5 of March make 65.
    EXPECT_EQ(date.GetDayOfYear(), 65);
    EXPECT_EQ(COleDateTime(1899, 12, 30, 0, 0, 0).GetDayOfWeek(), 7); // a Saturday
    EXPECT_EQ(COleDateTime(1600, 2, 29, 0, 0, 0).GetDayOfWeek(), 3);  // before the epoch too
    EXPECT_STREQ(date.Format("%Y-%m-%d %H:%M:%S %A %B %j"), "2024-03-05 14:07:09 Tuesday March 065");
    EXPECT_STREQ(COleDateTime(1850, 7, 4, 0, 0, 0).Format("%d.%m.%Y"), "04.07.1850");
    EXPECT_STREQ(date.Format(""), "");
}

TEST(COleDateTime, OutOfRangeIsInvalid) {
    // Years run from 100 to 9999, and each row puts one field out of range. 1900 is not a leap
    // year, since centuries need to divide by 400, which is why 29 February is accepted for 2000
    // further down.
    struct Case {
        int y, mo, d, h, mi, s;
    } cases[] = {
        {99, 12, 31, 0, 0, 0},  {10000, 1, 1, 0, 0, 0}, {2024, 0, 1, 0, 0, 0},
        {2024, 13, 1, 0, 0, 0}, {2024, 4, 31, 0, 0, 0}, {1900, 2, 29, 0, 0, 0},
        {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, -1},
    };
    for (const Case& c : cases) {
        COleDateTime date;
        // SetDateTime returns nonzero on failure and also marks the object invalid, after which
        // the field getters return the error value.
        EXPECT_NE(date.SetDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s), 0);
        EXPECT_EQ(date.GetStatus(), COleDateTime::invalid);
        EXPECT_EQ(date.GetYear(), AFX_OLE_DATETIME_ERROR);
    }
    EXPECT_EQ(COleDateTime(2000, 2, 29, 0, 0, 0).GetStatus(), COleDateTime::valid);
    EXPECT_EQ(COleDateTime(3000000.0).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(COleDateTime(9999, 12, 31, 23, 59, 59).GetStatus(), COleDateTime::valid);
    // The starting date is valid. It is the sum that passes the last supported day, so arithmetic
    // has to check the range of its result.
    EXPECT_EQ((COleDateTime(9999, 12, 31, 0, 0, 0) + COleDateTimeSpan(1.0)).GetStatus(),
              COleDateTime::invalid);
}

TEST(COleDateTimeSpan, PartsArithmeticAndStatus) {
    COleDateTimeSpan span(1, 2, 3, 4);
    EXPECT_EQ(span.GetDays(), 1);
    EXPECT_EQ(span.GetHours(), 2);
    EXPECT_EQ(span.GetMinutes(), 3);
    EXPECT_EQ(span.GetSeconds(), 4);
    // 86400 + 7200 + 180 + 4 = 93784.
    EXPECT_DOUBLE_EQ(span.GetTotalSeconds(), 93784.0);
    COleDateTimeSpan negative = -span;
    // The sign is carried by the separate parts, not only by the days: minus one day and minus two
    // hours, rather than minus two days and 22 hours.
    EXPECT_EQ(negative.GetDays(), -1);
    EXPECT_EQ(negative.GetHours(), -2);
    EXPECT_EQ((span + negative).GetTotalDays(), 0.0);
    EXPECT_TRUE(negative < span);

    // A status that is not valid passes through arithmetic: null stays null and invalid stays
    // invalid, whichever side it comes from. Subtracting two dates turns a null date into a null
    // span.
    COleDateTime nullDate;
    nullDate.SetStatus(COleDateTime::null);
    EXPECT_EQ((nullDate + span).GetStatus(), COleDateTime::null);
    COleDateTimeSpan bad(1.0);
    bad.SetStatus(COleDateTimeSpan::invalid);
    EXPECT_EQ((COleDateTime(2024, 1, 1, 0, 0, 0) - bad).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ((span - bad).GetStatus(), COleDateTimeSpan::invalid);
    EXPECT_EQ((COleDateTime(2024, 1, 1, 0, 0, 0) - nullDate).GetStatus(), COleDateTimeSpan::null);
}

TEST(COleDateTime, CurrentTimeIsValid) {
    COleDateTime now = COleDateTime::GetCurrentTime();
    EXPECT_EQ(now.GetStatus(), COleDateTime::valid);
    EXPECT_GE(now.GetYear(), 2024);
}
