// The journal's small map in a 400 x 400 view without a window, centred on
// its counties at zoom 1, ready for the pointer.
#pragma once

#include <gtest/gtest.h>

#include "mapview/ZonewrightView.h"
#include "tests/support/JournalMapFixture.h"

namespace zw::test {

class SmallMapTest : public JournalMapTest {
 protected:
  void SetUp() override {
    JournalMapTest::SetUp();
    ASSERT_TRUE(Load());
    view->DetachedClientSize = wxSize(400, 400);
    view->Zoom = 1.0f;
    view->CenterX = 3.0f;
    view->CenterY = 0.5f;
    view->MapReady = 1;
    view->PrepareMapDC(nullptr);
  }
};

}  // namespace zw::test
