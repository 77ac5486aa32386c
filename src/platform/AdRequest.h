#pragma once

// What an ad unit is asked to load with (no targeting).
struct AdRequest {};
