// A test's memory DC holding a white 20 by 20 bitmap, put back as it was after the test.
#pragma once

#include "platform/mfc/drawing/CDC.h"

#include <gtest/gtest.h>

namespace zvr::test {

class MemoryDc : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        BITMAPINFO info{};
        info.bmiHeader = {40, 20, -20, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        bitmap.Attach(
            reinterpret_cast<HGDIOBJ>(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0)));
        old = dc.SelectObject(&bitmap)->m_hObject; // the handle: temporary wrappers may go
        dc.PatBlt(0, 0, 20, 20, WHITENESS);
    }
    void TearDown() override { SelectObject(dc.m_hDC, old); }

    CDC dc;
    CBitmap bitmap;
    HGDIOBJ old = nullptr;
};

} // namespace zvr::test
