#include "render/SkylinePacker.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
void ExpectAt(const std::optional<SkylinePacker::Spot>& spot, int x, int y) {
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->x, x);
    EXPECT_EQ(spot->y, y);
}
} // namespace

TEST(SkylinePackerTest, PlacesEachRectangleWhereItsTopIsLowestAndRefusesWhatDoesNotFit) {
    SkylinePacker packer(100, 100);
    ExpectAt(packer.Place(60, 30), 0, 0);
    ExpectAt(packer.Place(40, 10), 60, 0);
    // Beside the taller first one, on the short one: not on a new row under both.
    ExpectAt(packer.Place(40, 20), 60, 10);
    // Across both, on the higher of the two tops under it.
    ExpectAt(packer.Place(100, 10), 0, 30);
    EXPECT_FALSE(packer.Place(10, 61)); // 40 + 61 > 100
    EXPECT_FALSE(packer.Place(101, 1));
    EXPECT_FALSE(packer.Place(0, 5));
    ExpectAt(packer.Place(10, 60), 0, 40);
    // The runs left of it and right of it keep their own heights.
    ExpectAt(packer.Place(90, 60), 10, 40);
    EXPECT_FALSE(packer.Place(1, 1));

    packer.Clear();
    ExpectAt(packer.Place(100, 100), 0, 0);
}

TEST(SkylinePackerTest, SmallRectanglesFillTheColumnBesideATallOne) {
    // A big score digit, then labels: rows of one height would put two labels beside the digit
    // and the other eight on two rows under it, 140 rows in all.
    SkylinePacker packer(100, 1000);
    ExpectAt(packer.Place(50, 100), 0, 0);
    int top = 0;
    for (int i = 0; i < 10; ++i) {
        const auto spot = packer.Place(25, 20);
        ASSERT_TRUE(spot);
        EXPECT_GE(spot->x, 50);
        top = std::max(top, spot->y + 20);
    }
    EXPECT_EQ(top, 100);
}
