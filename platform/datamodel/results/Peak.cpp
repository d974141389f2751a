/*
 * Gives peaks their shared behaviour: decoding fault blocks, choosing units, drawing the baseline
 * and renaming in the database. ReadSkim takes its y values from BaselineValue, so a drawn skim
 * line and a single reading agree.
 */
#include "platform/datamodel/results/Peak.h"

#include "platform/datamodel/storage/DbQuery.h"
#include "platform/framework/database/SqlCursor.h"
#include "platform/framework/fields/FieldCatalog.h"
#include "platform/framework/fields/FieldIds.h"
#include "platform/framework/types/Missing.h"

IMPLEMENT_DYNCREATE(Peak, CObject)

void Peak::CheckFaults(const void* faults, CDWordArray& codes) {
    const auto* bytes = static_cast<const BYTE*>(faults);
    if (!bytes) {
        return;
    }
    // Builds a word from single bytes, so neither the host's byte order nor alignment matters: 1D
    // 7C 00 00 gives 31773. Without a 0 the loop ends after 24 words.
    for (int at = 0; at + 4 <= FaultBytes; at += 4) {
        const DWORD id = DWORD(bytes[at]) | DWORD(bytes[at + 1]) << 8 | DWORD(bytes[at + 2]) << 16 |
                         DWORD(bytes[at + 3]) << 24;
        if (id == 0) {
            return;
        }
        codes.Add(id);
    }
}

bool Peak::InSignalUnit(UINT fieldId) {
    return fieldId == FieldIds::PeakArea || fieldId == FieldIds::PeakHeight;
}

CString Peak::SignalUnit(const CString& stored, const CString& channelUnit) {
    if (channelUnit.IsEmpty())
        return stored;
    // The stored unit is kept from the '*' on: "mV*sec" on an "AU" channel gives "AU*sec", while
    // "mV" has no '*' and gives "AU".
    const int times = stored.Find('*');
    return times < 0 ? channelUnit : channelUnit + stored.Mid(times);
}

IMPLEMENT_DYNCREATE(PeakPDA, Peak)
IMPLEMENT_DYNCREATE(PeakMS, Peak)
IMPLEMENT_DYNCREATE(PeakGPC, Peak)

ContextFriend Peak::m_fields([](FieldDefs& fields) {
    FieldCatalog::Load(SqlConnection::Current(), "peak", fields);
});

double Peak::BaselineValue(double x) const {
    // Without a span the division below has no meaning, so the level at the start is returned.
    // From (2, 10) to (4, 20), x = 3 gives 15; an x outside the span follows the same line onward.
    if (m_startTime == kMissing || m_endTime == kMissing || m_endTime == m_startTime) {
        return m_startY;
    }
    return m_startY + (m_endY - m_startY) * (x - m_startTime) / (m_endTime - m_startTime);
}

Itr2D* Peak::ReadSkim(unsigned points) const {
    if (m_startTime == kMissing || m_endTime == kMissing || points == 0) {
        return new Itr2D();
    }
    std::vector<double> x(points), y(points);
    for (unsigned i = 0; i < points; ++i) {
        // The ends are taken as stored, so rounding cannot move them. A single point takes the
        // first branch, which avoids dividing by points - 1 = 0.
        x[i] = i == 0            ? m_startTime
               : i + 1 == points ? m_endTime
                                 : m_startTime + (m_endTime - m_startTime) * i / (points - 1);
        y[i] = BaselineValue(x[i]);
    }
    return new Itr2D(std::move(x), std::move(y));
}

bool Peak::Rename(const CString& name) {
    SqlCursor cursor;
    // The chain stops at the first failing step. An UPDATE that finds no row counts as a failure
    // too, so the row count is checked before the commit.
    const bool stored = cursor.Statement("UPDATE peak SET name = :name WHERE id = :id") == 0 &&
                        cursor.Invar(":name", &name) == 0 && cursor.Invar(":id", &m_id) == 0 &&
                        cursor.Execute() == 0 && cursor.RowsProcessed() == 1 && cursor.Commit() == 0;
    if (!stored) {
        cursor.Rollback();
        return false;
    }
    m_name = name;
    return true;
}

LibMatch* Peak::GetLibHit(int) const {
    return nullptr;
}

bool PeakGPC::FetchDists() {
    return m_dists.Fetch(m_gpcId);
}

UINT PeakGPC::GetResultId(UINT gpcId) {
    return DbQuery::LookUp("SELECT res_id FROM peakgpc WHERE id = :id", gpcId);
}
