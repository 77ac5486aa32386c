#pragma once

// Builds "MainScene", the run world: registry, road, glass pool, palette, arrows, ball, shatter
// pool and camera, with every value a designer tunes.
void BuildMainScene();
