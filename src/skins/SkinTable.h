#pragma once
// The one place that knows the skins: index under "Skin", shape (the ball keeps a mesh field for
// each), how the shop sells it, and what it does besides the shape. Index 0 (and any value outside
// the rows) is the ball's own mesh.
#include <cstdint>
#include <span>

enum class SkinShape { Cube, Capsule, Sphere, Spike, Torus, Cylinder, Bucky };

class SkinTable {
public:
    enum class Obtain { Coins, Free, RewardVideo };
    struct Row {
        int32_t index;
        SkinShape shape;
        // The shop's operation for the shape, and its label.
        const char* name;
        // Ownership flag key; null for a shape that is always owned.
        const char* flag;
        Obtain obtain;
        // Coins, for Obtain::Coins.
        int32_t price;
        // Each scoring step of a run adds 2 instead of 1.
        bool doublesScore;
    };

    // Shop order, which is index order.
    static std::span<const Row> Rows();
    // Null for an index without a row (0 and anything outside the table).
    static const Row* Find(int32_t index);
    // Reads the store afresh: always true for a row without a flag.
    static bool Owned(const Row& row);
    // The selected skin, read from the store (0 when absent).
    static int32_t Selected();
    // The row whose shape the ball shows: the selected one, or the Sphere for index 0 and values
    // outside the table, since the ball's own mesh is a sphere.
    static int32_t Worn();
    // Points one scoring step adds with skin `index`.
    static int32_t ScoreStep(int32_t index);
};
