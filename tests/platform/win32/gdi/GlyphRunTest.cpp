// A glyph run holds the face of the style it was started in, one reference however often it is
// started in it, from its start until it is started in another face or goes; swapping two runs
// swaps what they hold.
#include "platform/win32/gdi/GlyphRun.h"

#include <gtest/gtest.h>

#include <utility>

using zvr::win32::GlyphRun;

namespace {

// A face of its own family that says when Cairo lets it go.
struct WatchedFace {
    cairo_font_face_t* face = nullptr;
    bool gone = false;

    explicit WatchedFace(const char* family) {
        static cairo_user_data_key_t key;
        face = cairo_toy_font_face_create(family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_font_face_set_user_data(face, &key, &gone,
                                      [](void* flag) { *static_cast<bool*>(flag) = true; });
    }
    // Drops the reference it was made with: only the runs hold the face then.
    void Drop() { cairo_font_face_destroy(face); }
    unsigned References() const { return cairo_font_face_get_reference_count(face); }
};

GlyphRun::Style StyleOf(const WatchedFace& watched, double em = 10) {
    return GlyphRun::Style{watched.face, em, em, 0, 0};
}

TEST(GlyphRun, HoldsItsFaceFromStartToTheNextFace) {
    WatchedFace first("sans"), second("serif");
    {
        GlyphRun run;
        run.Start(StyleOf(first), nullptr);
        first.Drop();
        run.Start(StyleOf(first, 20), nullptr); // another size of the same face
        run.Start(StyleOf(first), nullptr);
        ASSERT_FALSE(first.gone);
        EXPECT_EQ(first.References(), 1u);
        run.Start(StyleOf(second), nullptr);
        EXPECT_TRUE(first.gone);
        EXPECT_EQ(second.References(), 2u);
    }
    EXPECT_EQ(second.References(), 1u);
    second.Drop();
    EXPECT_TRUE(second.gone);
}

TEST(GlyphRun, SwappedRunsSwapTheirFaces) {
    WatchedFace first("sans"), second("serif");
    GlyphRun holdsFirst;
    {
        GlyphRun holdsSecond;
        holdsFirst.Start(StyleOf(first), nullptr);
        holdsSecond.Start(StyleOf(second), nullptr);
        first.Drop();
        second.Drop();
        swap(holdsFirst, holdsSecond);
        EXPECT_EQ(holdsFirst.GetStyle().face, second.face);
    }
    EXPECT_TRUE(first.gone);
    EXPECT_FALSE(second.gone);
    holdsFirst.Start(GlyphRun::Style{}, nullptr);
    EXPECT_TRUE(second.gone);
}

} // namespace
