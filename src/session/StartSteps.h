#pragma once
// A start in short pieces, run a slice at a time: a page that must not hold its thread for long
// runs one slice per task and yields between them, so that it keeps painting and answering.
#include <deque>
#include <functional>

class StartSteps {
public:
    // A piece's answer: `again` to be called again, 0 when done, above 0 an exit code that ends
    // the start.
    static constexpr int again = -1;
    using Step = std::function<int()>;
    using Clock = std::function<double()>;

    // `nowMs`: a clock in milliseconds.
    explicit StartSteps(Clock nowMs) : now(std::move(nowMs)) {}

    void Add(Step step) { steps.push_back(std::move(step)); }
    // Pieces until `sliceMs` have passed (at least one): `again` while some are left, else 0 or
    // the exit code of the piece that failed (nothing runs after it).
    int RunSlice(double sliceMs);

private:
    Clock now;
    std::deque<Step> steps;
};
