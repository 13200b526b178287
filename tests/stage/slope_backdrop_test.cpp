// The play scene's ground bands: one that leaves the view at the top goes below the lowest.
#include <gtest/gtest.h>

#include "engine/testing/TestRuntime.h"
#include "stage/SlopeBackdrop.h"

namespace slant::stage {
namespace {

TEST(SlopeBackdrop, ABandAboveTheViewMovesBelowTheLowest) {
  TestRuntime t;
  Ref<Object> camera;
  std::vector<Ref<Object>> bands;
  t.AddScene("S", [&](Scene& s) {
    camera = s.CreateObject("camera");
    auto& slope = s.CreateObject("slope").AddComponent<SlopeBackdrop>();
    slope.view = camera;
    slope.viewHalfHeight = 8;
    slope.bandHeight = 4;
    for (int i = 0; i < 5; ++i) {
      Object& b = s.CreateObject("band", &slope.gameObject());
      b.localPosition = {0, 6.0f - 4.0f * static_cast<float>(i), 0};  // centres 6, 2, -2, -6, -10
      slope.bands.push_back(b);
      bands.push_back(b);
    }
  });
  t.Boot("S");
  t.Step();
  EXPECT_FLOAT_EQ(bands[0]->position().y, 6) << "its lower edge (4) is still inside the view (top 8)";
  camera->localPosition.y = -2.5f;  // view top 5.5: band 0's lower edge 4 is below it, band 0 stays
  t.Step();
  EXPECT_FLOAT_EQ(bands[0]->position().y, 6);
  camera->localPosition.y = -4.5f;  // view top 3.5: band 0 (4 to 8) has left the view
  t.Step();
  EXPECT_FLOAT_EQ(bands[0]->position().y, -14) << "one loop of five bands lower";
  EXPECT_FLOAT_EQ(bands[1]->position().y, 2);
}

}  // namespace
}  // namespace slant::stage
