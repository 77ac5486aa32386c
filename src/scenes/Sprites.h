#pragma once
// The UI pictures, drawn in code: white shapes on transparent (tinted by Image.color), with
// antialiased edges. Icons are 128 x 128; "panel", "circle", "ring" and "edge_glow" 256 x 256;
// "bar" 256 x 64. Call once at start-up, before any screen is shown.
void RegisterSprites();
