"""Reads callgrind profiles of single frames, one path a line in frame order, and prints the
percentiles of their instructions and the functions the top 1 % of frames spend them in (self
instructions, per top frame). Used by bench/instructions.sh --frames."""
import collections
import re
import sys

NAMED = re.compile(r"c?fn=\((\d+)\)(?: (.*))?")


def total(path):
    with open(path) as f:
        for line in f:
            if line.startswith("totals:"):
                return int(line.split()[1])
    return 0


def add_self_costs(path, costs):
    names, fn, after_call = {}, None, False
    with open(path) as f:
        for line in f:
            named = NAMED.match(line)
            if named:
                if named.group(2):
                    names[named.group(1)] = named.group(2).strip()
                if line.startswith("fn="):
                    fn = names[named.group(1)]
                continue
            if line.startswith("calls="):
                # The next cost line is the call's inclusive cost, not the caller's own.
                after_call = True
            elif fn and (line[:1].isdigit() or line[:1] in "+-*"):
                if not after_call:
                    costs[fn] += int(line.split()[1])
                after_call = False


def main():
    paths = [line.strip() for line in sys.stdin if line.strip()]
    frames = sorted(((total(p), p) for p in paths), reverse=True)
    values = sorted(v for v, _ in frames)
    n = len(values)

    def at(fraction):
        return values[int(fraction * (n - 1))]

    print(f"{sys.argv[1]}: frames {n} mean {sum(values) / n:.0f} p50 {at(0.5)} p90 {at(0.9)} "
          f"p99 {at(0.99)} max {values[-1]} instructions")
    top = frames[: max(1, n // 100)]
    costs = collections.Counter()
    for _, path in top:
        add_self_costs(path, costs)
    print(f"top 1 % ({len(top)} frames, {top[-1][0]} instructions and more), self instructions "
          "a frame:")
    for name, cost in costs.most_common(20):
        print(f"{cost / len(top):8.0f}  {name[:110]}")


main()
