// SPDX-License-Identifier: MIT
#include "platform/network/Stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace td::net {
namespace {

TEST(Stream, WritingCollectsItemsInOrder) {
  Stream w = Stream::ForWriting();
  w.SendNext(0.5f);
  w.SendNext(Vector3(1, 2, 3));
  EXPECT_TRUE(w.IsWriting());
  EXPECT_EQ(w.Count(), 2u);
  EXPECT_FALSE(w.Failed());
  EXPECT_EQ(w.ReceiveFloat(7), 7);  // reading a writing stream fails
  EXPECT_TRUE(w.Failed());
}

TEST(Stream, TypedReadsFallBackOnMissingWrongOrNonFiniteItems) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Stream r = Stream::ForReading({NetValue(0.25f), NetValue(int32_t{1}), NetValue(Vector3(nan, 0, 0)),
                                 NetValue(Quaternion(0, 0, 0, 0)), NetValue(Vector3(4, 5, 6))});
  EXPECT_EQ(r.ReceiveFloat(), 0.25f);
  EXPECT_FALSE(r.Failed());
  EXPECT_EQ(r.ReceiveFloat(-1), -1);  // int32 is not a float
  EXPECT_TRUE(r.Failed());
  EXPECT_EQ(r.ReceiveVector3(), Vector3::Zero());
  Quaternion q = r.ReceiveQuaternion();  // a zero quaternion would normalise to NaN
  EXPECT_EQ(q.w, 1);
  EXPECT_EQ(r.ReceiveVector3(), Vector3(4, 5, 6));  // later items keep their places
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_TRUE(r.ReceiveNext().IsNull());
  EXPECT_EQ(r.ReceiveString("none"), "none");
  r.SendNext(1.0f);  // ignored on a reading stream
  EXPECT_EQ(r.Count(), 5u);
}

}  // namespace
}  // namespace td::net
