/*
 * Checks the scale MDrawable gives a device context, and that its base operations pass the
 * definition and the drawing on to a derived class's overrides.
 */
#include "platform/framework/ui/MDrawable.h"

#include "platform/mfc/drawing/CDC.h"

#include <gtest/gtest.h>

namespace {

// A drawable that keeps the definition it is given and counts its drawings.
class Counting : public MDrawable {
public:
    int SetDrawDef(DrawDef* def) override {
        held = def;
        return 1;
    }
    CDC* Draw(CDC* dc) override {
        ++drawn;
        return dc;
    }
    DrawDef* held = nullptr;
    int drawn = 0;
};

TEST(MDrawableTest, TheMappingIsAThousandUnitsToTheInch) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    MDrawable::OnPrepareDC(&dc);
    EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
    // At 96 dots to the inch, for example, this point becomes (96, 192); y grows downwards, as in
    // device units.
    POINT p = {1000, 2000};
    dc.LPtoDP(&p);
    EXPECT_EQ(p.x, dc.GetDeviceCaps(LOGPIXELSX));
    EXPECT_EQ(p.y, 2 * dc.GetDeviceCaps(LOGPIXELSY));
    MDrawable::OnPrepareDC(nullptr); // nothing happens
}

TEST(MDrawableTest, BaseOperationsDelegateInTheirOrder) {
    Counting drawable;
    auto* def = reinterpret_cast<DrawDef*>(&drawable); // only held, never used
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    // The one-argument Draw in Counting hides the base's two-argument form, so that one is called
    // through a base reference.
    MDrawable& base = drawable;
    EXPECT_EQ(base.Draw(&dc, def), &dc);
    EXPECT_EQ(drawable.held, def);
    EXPECT_EQ(drawable.drawn, 1);
    base.OnPrint(&dc, nullptr);
    EXPECT_EQ(drawable.drawn, 2);
    EXPECT_EQ(base.SetBoundingRect(CRect(1, 2, 3, 4), &dc), 1);
    EXPECT_EQ(base.GetBoundingRect(), CRect(1, 2, 3, 4));
    EXPECT_EQ(base.Print("title", 0), 0);
    // The base class takes no definition and answers 0, where Counting answers 1.
    EXPECT_EQ(MDrawable().SetDrawDef(def), 0);
}

} // namespace
