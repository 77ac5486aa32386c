#include "skins/SkinTable.h"

#include "platform/PrefKey.h"
#include "platform/Prefs.h"

namespace {
using Obtain = SkinTable::Obtain;
// The ball's own mesh looks like this row's.
constexpr int32_t kSphereIndex = 3;
// The flag numbers do not follow the index order; this table is the authority.
const SkinTable::Row kRows[] = {
    {1, SkinShape::Cube, "Cube", "paid2", Obtain::Coins, 100, false},
    {2, SkinShape::Capsule, "Capsule", "paid1", Obtain::Coins, 500, false},
    {3, SkinShape::Sphere, "Sphere", nullptr, Obtain::Free, 0, false},
    {4, SkinShape::Spike, "Spike", "paid4", Obtain::RewardVideo, 0, false},
    {5, SkinShape::Torus, "Torus", "paid3", Obtain::Coins, 1000, false},
    {6, SkinShape::Cylinder, "Cylinder", "paid6", Obtain::Coins, 500, false},
    {7, SkinShape::Bucky, "Bucky", "paid5", Obtain::Coins, 10000, true},
};
} // namespace

std::span<const SkinTable::Row> SkinTable::Rows() {
    return kRows;
}

const SkinTable::Row* SkinTable::Find(int32_t index) {
    for (const Row& row : kRows) {
        if (row.index == index) {
            return &row;
        }
    }
    return nullptr;
}

bool SkinTable::Owned(const Row& row) {
    return row.flag == nullptr || Prefs().GetInt(row.flag) == 1;
}

int32_t SkinTable::Selected() {
    // Read every frame: by handle, with no string compares.
    static PrefKey skin("Skin");
    return skin.Get();
}

int32_t SkinTable::Worn() {
    const int32_t selected = Selected();
    return Find(selected) != nullptr ? selected : kSphereIndex;
}

int32_t SkinTable::ScoreStep(int32_t index) {
    const Row* row = Find(index);
    return row != nullptr && row->doublesScore ? 2 : 1;
}
