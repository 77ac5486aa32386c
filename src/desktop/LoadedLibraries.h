#pragma once

// Keeps every shared library loaded now (the GL driver among them) loaded until the process
// ends. A GL driver unloaded with the window leaves allocations the leak checker can no longer
// name, so it could only be quieted by turning leak checks off for the whole window path;
// kept loaded, its allocations are named and tests/lsan.supp matches them by library.
void KeepLoadedLibrariesToTheEnd();
