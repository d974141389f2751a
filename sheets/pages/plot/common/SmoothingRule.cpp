/*
 * Builds the lists of smoothings and derivatives once, on first use, by pairing fixed values with
 * the lines of a host string, and sounds the beep for a refused smoothing.
 */
#include "sheets/pages/plot/common/SmoothingRule.h"

#include "platform/win32/Win32.h"

#include <initializer_list>

namespace {

// Host strings: the texts of the smoothings and of the derivatives, one a line.
constexpr UINT kSmoothingTexts = 19181;
constexpr UINT kDerivativeTexts = 19182;

// Pairs by position: the fourth line labels smoothing 9. A value without a line is still added,
// with empty text.
EnumDefs Enumeration(UINT linesId, std::initializer_list<int> values) {
    EnumDefs texts, enums;
    texts.LoadFromResource(linesId);
    int line = 0;
    for (int value : values) {
        enums.Add(value, line < texts.GetSize() ? (LPCTSTR)texts.GetAt(line).m_text : "");
        ++line;
    }
    return enums;
}

} // namespace

const EnumDefs& SmoothingRule::Smoothings() {
    static const EnumDefs smoothings = Enumeration(kSmoothingTexts, {0, kDefault, 7, 9, 11, 15, 21});
    return smoothings;
}

void SmoothingRule::Beep() {
    ::MessageBeep(0);
}

const EnumDefs& SmoothingRule::Derivatives() {
    static const EnumDefs derivatives = Enumeration(kDerivativeTexts, {0, 1, 2});
    return derivatives;
}
