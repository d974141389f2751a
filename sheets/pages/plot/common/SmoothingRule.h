// The rule the spectrum pages share for a spectrum's derivative and smoothing: a derivative needs smoothing,
// which the page switches on by itself and remembers having done (the automatic flag), so that choosing no
// derivative again can switch it off; the user cannot switch smoothing off under a derivative.
#pragma once

#include "platform/framework/fields/EnumDefs.h"

class SmoothingRule {
public:
    // The smoothing a derivative gets when it has none.
    static constexpr int kDefault = 5;

    // The smoothings and derivatives offered, with their texts.
    static const EnumDefs& Smoothings();
    static const EnumDefs& Derivatives();

    // After a derivative was chosen; true when the smoothing changed.
    template <class S> static bool AfterDerivative(S& smoothing, int derivative, int& automatic) {
        if (derivative == 0 && automatic) {
            smoothing = 0;
            return true;
        }
        if (derivative != 0 && smoothing == 0) {
            smoothing = kDefault;
            automatic = 1;
            return true;
        }
        return false;
    }

    // After a smoothing was chosen; false when it is refused, the smoothing back at the default.
    template <class S> static bool AfterSmoothing(S& smoothing, int derivative, int& automatic) {
        if (derivative == 0 || smoothing != 0)
            automatic = 0;
        if (derivative != 0 && smoothing == 0) {
            smoothing = kDefault;
            return false;
        }
        return true;
    }

    // The rule on a page whose controls hold the values already exchanged: the controls show what it
    // changed, and a refused smoothing beeps.
    template <class Page, class S>
    static void OnDerivative(Page& page, S& smoothing, int derivative, int& automatic) {
        if (AfterDerivative(smoothing, derivative, automatic))
            page.UpdateData(FALSE);
    }
    template <class Page, class S>
    static void OnSmoothing(Page& page, S& smoothing, int derivative, int& automatic) {
        if (AfterSmoothing(smoothing, derivative, automatic))
            return;
        page.UpdateData(FALSE);
        Beep();
    }

private:
    static void Beep();
};
