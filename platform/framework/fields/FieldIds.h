// The ids of the database fields that code names directly, as the field catalogue numbers them.
// Everything else reaches a field through the lists the catalogue hands out.
#pragma once

#include "platform/win32/WinTypes.h"

namespace FieldIds {

// Fault bit fields, which tables show as the faulted cells of a row.
constexpr UINT ResultFaults = 10;
constexpr UINT PeakFaults = 11;

// Dissolution rows.
constexpr UINT DissBath = 28769;
constexpr UINT DissVessel = 28770;
constexpr UINT DissTime = 28771;

constexpr UINT Channel = 29994;
constexpr UINT ChannelUnits = 30002; // the unit of the channel's signal
constexpr UINT ResultId = 30566;
constexpr UINT ResultType = 30568;
constexpr UINT ProcMethod = 30573;
constexpr UINT PeakName = 30623;
constexpr UINT PeakRetTime = 30624;
constexpr UINT PeakArea = 30631;
constexpr UINT PeakPctArea = 30632;
constexpr UINT PeakHeight = 30637;
constexpr UINT PeakType = 30639;
constexpr UINT PeakAmount = 30818;
constexpr UINT PeakPctAmount = 30819; // % dissolved in a dissolution run

} // namespace FieldIds
