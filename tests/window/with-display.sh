#!/usr/bin/env bash
# Runs a window test on the display ctest was started under, or on a fresh Xvfb of its own when
# there is none. Listing the tests needs no display.
set -euo pipefail
if [[ -n ${DISPLAY:-} || " $* " == *" --gtest_list_tests "* ]]; then
    exec "$@"
fi
# -noreset: a server that resets when its last client leaves sometimes refuses the next window.
exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"
