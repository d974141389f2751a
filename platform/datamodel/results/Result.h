// Result: the processing result of a chromatogram with its integrated peaks, and the
// look-ups from a result id to the rows it belongs to.
#pragma once

#include "platform/datamodel/results/Peaks.h"
#include "platform/framework/types/OraDate.h"
#include "platform/mfc/collections/CObArray.h"

#include <unordered_map>

class Result : public CObject {
    DECLARE_DYNCREATE(Result)
public:
    // Result types: 1 two-dimensional, 2 and 6 GPC, 3 photodiode array, 4 mass spectra.
    enum { Type2D = 1, TypeGPC = 2, TypePDA = 3, TypeMS = 4, TypeGPCMulti = 6 };

    Result() = default;

    // Reads result `id` with its peaks; false when there is none.
    bool Fetch(UINT id);
    // A new result read from the database, or null when there is none.
    static Result* FetchPoly(UINT id);

    static int GetResultType(UINT id);
    static UINT GetChromId(UINT id);
    static UINT GetInjId(UINT id);
    static UINT GetVialId(UINT id);
    static UINT GetSampleSetId(UINT id);
    static UINT GetSampleSetMethodId(UINT id);
    static UINT GetProcId(UINT id);
    static UINT GetInstMethId(UINT id);
    static UINT GetChromSysConfigId(UINT id);
    // The sample name, vial number, injection number and channel name of result `id`;
    // false (the outputs unchanged) when there is none.
    static bool GetSampleNameVialInjChanOfResult(UINT id, CString& sampleName, int& vial, int& injection,
                                                 CString& channel);

    static bool IsGPC(int type) { return type == TypeGPC || type == TypeGPCMulti; }

    // The result's fault column (id 10, table "Result", column "faultsBF"): 12 bytes, a bit
    // per faulted field, bit n in byte n / 8 (lowest bit first). Appends to `codes` the
    // field id of each set bit that names a field; a null block adds nothing.
    enum { FaultColumnId = 10, FaultBytes = 12 };
    static void CheckFaults(const void* faultsBF, CDWordArray& codes);

    UINT m_id = 0;
    UINT m_chromId = 0;
    int m_type = Type2D;
    CString m_name;
    UINT m_resultSetId = 0;
    UINT m_procMethId = 0;
    UINT m_setMethId = 0;
    UINT m_calCurveId = 0;
    OraDate m_processed;
    Peaks m_peaks;

    // The catalogue's result fields, per connection.
    static ContextFriend m_fields;

private:
    using PeakIndex = std::unordered_map<UINT, Peak*>;
    // Reads the result's row without its peaks; `partnerId` is the partner it is processed with, 0
    // for none. False when there is no row.
    bool FetchRow(UINT id, UINT& partnerId);
    // Takes the row's columns of a result read as another class.
    void TakeRow(const Result& read);
    // Reads the peaks and what they carry for the result's type.
    void FetchDetails();
    bool FetchPeaks(PeakIndex& index);
    void FetchPurity(const PeakIndex& index);
    void FetchHits(const PeakIndex& index);
    void FetchGPC(const PeakIndex& index);
};

// A size-exclusion result with viscometry: it is processed with a partner result, which it
// owns.
class ResultGPCV : public Result {
    DECLARE_DYNCREATE(ResultGPCV)
public:
    ResultGPCV() = default;
    ~ResultGPCV() override;
    ResultGPCV(const ResultGPCV&) = delete;
    ResultGPCV& operator=(const ResultGPCV&) = delete;

    // The partner result; null when it cannot be read.
    virtual Result* GetPartner() { return m_partner; }

    UINT m_partnerId = 0;

private:
    friend class Result;
    Result* m_partner = nullptr;
};
