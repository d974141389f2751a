// RptGrpOf: what every concrete report group repeats, written once: assignment from any group,
// the deep clone, and the stored form, which is the base's fields followed by the group's own
// class record. A group of another class is left as it is, or, with `TakesAnyBase`, gives
// only its RptGrp part (definition, origin and tracker).
#pragma once

#include "platform/mfc/objects/CArchive.h"
#include "report/engine/RptGrp.h"

template <class Derived, class Base = RptGrp, bool TakesAnyBase = false> class RptGrpOf : public Base {
public:
    using Base::Base;

    RptGrp& operator=(const RptGrp& other) override {
        if (this == &other)
            return *this;
        if (const auto* same = dynamic_cast<const Derived*>(&other))
            static_cast<Derived&>(*this) = *same;
        else if constexpr (TakesAnyBase)
            RptGrp::operator=(other);
        return *this;
    }
    RptGrp* Clone() const override { return new Derived(static_cast<const Derived&>(*this)); }
    void Serialize(CArchive& ar) override {
        RptGrp::Serialize(ar);
        ar.SerializeClass(this->GetRuntimeClass());
    }
};
