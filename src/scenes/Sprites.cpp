/*
 * Paints the UI pictures from formulas. Each entry in the pictures table names a size and a signed
 * distance function; PaintRows evaluates it at every pixel centre and writes the result as alpha
 * over white. A sprite is known by its index: table entries come first and the edge glow, which
 * has its own alpha formula, takes the index after them. Callers can paint in bands with
 * BlankSprite, PaintSpriteRows and RegisterSprite, in that order, or do everything at once with
 * RegisterSprites.
 */
#include "scenes/Sprites.h"

#include "platform/Ui.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <numbers>

namespace {
// Shapes are signed distances (negative inside) in a unit space where the shorter side of the
// picture spans [-1, 1], y up.
using Shape = float (*)(Vec2 p);

// Radians in one degree: multiply to get radians, divide to get degrees.
constexpr float degrees = std::numbers::pi_v<float> / 180.0f;

// A point is inside the union if it is inside any part, so the smallest distance wins. The list
// must not be empty.
float Union(std::initializer_list<float> parts) {
    return std::min(parts);
}
// Negating a distance swaps inside and outside, so this keeps what is in `from` and not in `cut`.
float Subtract(float from, float cut) {
    return std::max(from, -cut);
}
float Intersect(float a, float b) {
    return std::max(a, b);
}

float Circle(Vec2 p, Vec2 centre, float radius) {
    return glm::length(p - centre) - radius;
}

float Box(Vec2 p, Vec2 centre, Vec2 half) {
    // d is how far p lies beyond each pair of sides. Outside, the positive parts give the distance
    // to the side or corner; inside, the larger negative part gives the depth. For half (1, 1), p
    // = (2, 0) yields 1 and the centre yields -1.
    const Vec2 d = glm::abs(p - centre) - half;
    return glm::length(glm::max(d, Vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}

float RoundBox(Vec2 p, Vec2 centre, Vec2 half, float radius) {
    // Shrinks the box by the radius and grows it back, which rounds the corners without changing
    // the overall size. The radius must not exceed the smaller half.
    return Box(p, centre, half - Vec2(radius)) - radius;
}

// A capsule: the segment a-b thickened by `radius`.
float Segment(Vec2 p, Vec2 a, Vec2 b, float radius) {
    const Vec2 pa = p - a;
    const Vec2 ba = b - a;
    // h is how far along a-b the closest point lies, clamped so that beyond the ends the distance
    // is to the end itself. a and b must differ, or this divides by zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - radius;
}

// Any simple polygon; the sign comes from counting edge crossings.
float Polygon(Vec2 p, std::initializer_list<Vec2> corners) {
    const Vec2* v = corners.begin();
    const size_t n = corners.size();
    // Kept squared through the loop, so only one square root is taken at the end.
    float nearest = glm::dot(p - v[0], p - v[0]);
    float sign = 1.0f;
    // j trails i and starts at the last corner, so the closing edge is included. Consecutive
    // corners must differ, because the edge's squared length is a divisor.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 e = v[j] - v[i];
        const Vec2 w = p - v[i];
        const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        nearest = std::min(nearest, glm::dot(b, b));
        // One comparison includes equality and the other does not, so a corner exactly level with
        // p is not counted for both of its edges. Each crossing on one side of p flips the sign;
        // an odd number means inside, whichever way the corners run.
        const bool above = p.y >= v[i].y;
        const bool below = p.y < v[j].y;
        const bool left = e.x * w.y > e.y * w.x;
        if ((above && below && left) || (!above && !below && !left)) {
            sign = -sign;
        }
    }
    return sign * std::sqrt(nearest);
}

float Triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Polygon(p, {a, b, c});
}

float Ring(Vec2 p, Vec2 centre, float radius, float halfWidth) {
    return std::abs(glm::length(p - centre) - radius) - halfWidth;
}

// An arc of a ring, counter-clockwise from `fromDeg` to `toDeg`, with round ends.
float Arc(Vec2 p, Vec2 centre, float radius, float halfWidth, float fromDeg, float toDeg) {
    const Vec2 d = p - centre;
    const float angle = std::atan2(d.y, d.x) / degrees;
    // Angle past fromDeg, brought into [0, 360). fmod keeps the sign of its argument, hence the
    // added turn and second fmod: for an angle of -170 and fromDeg 90, -260 becomes 100. toDeg may
    // exceed 360 but must not be less than fromDeg.
    const float along = std::fmod(std::fmod(angle - fromDeg, 360.0f) + 360.0f, 360.0f);
    if (along <= toDeg - fromDeg) {
        return Ring(p, centre, radius, halfWidth);
    }
    // Outside the sweep the nearest part is one of the two end points, and taking halfWidth off
    // their distance gives the round ends.
    const Vec2 a = centre + radius * Vec2(std::cos(fromDeg * degrees), std::sin(fromDeg * degrees));
    const Vec2 b = centre + radius * Vec2(std::cos(toDeg * degrees), std::sin(toDeg * degrees));
    return std::min(glm::length(p - a), glm::length(p - b)) - halfWidth;
}

// Keeps 1.5 pixels clear round the big pictures, so stretched edges stay soft.
constexpr float bigMargin = 1.5f / 128.0f;

float Panel(Vec2 p) {
    return RoundBox(p, Vec2(0.0f), Vec2(1.0f - bigMargin), 0.3f);
}
float Disc(Vec2 p) {
    return Circle(p, Vec2(0.0f), 1.0f - bigMargin);
}
float RingShape(Vec2 p) {
    // The middle radius plus the half width comes to 1 - bigMargin, so the outer edge lines up
    // with Disc.
    return Ring(p, Vec2(0.0f), 0.9f - bigMargin, 0.1f);
}
float Bar(Vec2 p) {
    // 256 x 64: the unit is 32 pixels, so x spans [-4, 4].
    const float margin = 1.5f / 32.0f;
    // The corner radius equals the half height, so both ends are full half circles.
    return RoundBox(p, Vec2(0.0f), Vec2(4.0f - margin, 1.0f - margin), 1.0f - margin);
}

float Speaker(Vec2 p) {
    const float body = RoundBox(p, Vec2(-0.55f, 0.0f), Vec2(0.18f, 0.22f), 0.05f);
    // Taking a constant off a distance grows the shape by that much and rounds its corners; the
    // other icons use the same step on their polygons.
    const float cone =
        Polygon(p, {{-0.5f, 0.2f}, {-0.14f, 0.52f}, {-0.14f, -0.52f}, {-0.5f, -0.2f}}) - 0.04f;
    return Union({body, cone});
}

float SoundOn(Vec2 p) {
    // Adding to p moves the drawing the other way, here 0.06 to the left. SoundOff uses the same
    // shift, so the speaker stays put when one icon replaces the other.
    const Vec2 q = p + Vec2(0.06f, 0.0f);
    const float inner = Arc(q, Vec2(-0.16f, 0.0f), 0.38f, 0.085f, -45.0f, 45.0f);
    const float outer = Arc(q, Vec2(-0.16f, 0.0f), 0.68f, 0.085f, -50.0f, 50.0f);
    return Union({Speaker(q), inner, outer});
}

float SoundOff(Vec2 p) {
    const Vec2 q = p + Vec2(0.06f, 0.0f);
    const float a = Segment(q, {0.24f, -0.22f}, {0.64f, 0.22f}, 0.09f);
    const float b = Segment(q, {0.24f, 0.22f}, {0.64f, -0.22f}, 0.09f);
    return Union({Speaker(q), a, b});
}

float Help(Vec2 p) {
    // The arc starts at the bottom of its circle, (0, -0.02), which is exactly where the stem
    // begins.
    const float hook = Arc(p, Vec2(0.0f, 0.3f), 0.32f, 0.13f, -90.0f, 165.0f);
    const float stem = Segment(p, {0.0f, -0.02f}, {0.0f, -0.24f}, 0.13f);
    const float dot = Circle(p, {0.0f, -0.62f}, 0.14f);
    return Union({hook, stem, dot});
}

float Skins(Vec2 p) {
    const float shirt = Polygon(p, {{-0.24f, 0.72f},
                                    {-0.8f, 0.46f},
                                    {-0.62f, 0.06f},
                                    {-0.46f, 0.14f},
                                    {-0.46f, -0.74f},
                                    {0.46f, -0.74f},
                                    {0.46f, 0.14f},
                                    {0.62f, 0.06f},
                                    {0.8f, 0.46f},
                                    {0.24f, 0.72f}}) -
                        0.05f;
    const float collar = Circle(p, {0.0f, 0.84f}, 0.26f);
    return Subtract(shirt, collar);
}

float Trophy(Vec2 p) {
    const float rim = RoundBox(p, {0.0f, 0.5f}, {0.48f, 0.24f}, 0.04f);
    // The half-plane keeps the part of the circle below y = 0.3, its widest line. The rim is
    // equally wide and covers that cut.
    const float bowl = Intersect(Circle(p, {0.0f, 0.3f}, 0.48f), p.y - 0.3f);
    const float right = Arc(p, {0.48f, 0.4f}, 0.2f, 0.075f, -90.0f, 90.0f);
    const float left = Arc(p, {-0.48f, 0.4f}, 0.2f, 0.075f, 90.0f, 270.0f);
    const float stem = Box(p, {0.0f, -0.3f}, {0.09f, 0.16f});
    const float base = RoundBox(p, {0.0f, -0.6f}, {0.38f, 0.13f}, 0.05f);
    return Union({rim, bowl, right, left, stem, base});
}

// A five-point star of outer radius `outer`, centred on `centre`.
float Star(Vec2 p, Vec2 centre, float outer, float inner) {
    std::array<Vec2, 10> v{};
    for (size_t i = 0; i < v.size(); ++i) {
        // Corners alternate between the two radii every 36 degrees, starting with a point straight
        // up.
        const float r = i % 2 == 0 ? outer : inner;
        const float a = (90.0f + 36.0f * float(i)) * degrees;
        v[i] = centre + r * Vec2(std::cos(a), std::sin(a));
    }
    return Polygon(p, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]});
}

float Leaderboard(Vec2 p) {
    // The three bars have different heights but share a floor: centre minus half height is -0.72
    // for each.
    const float left = RoundBox(p, {-0.5f, -0.36f}, {0.21f, 0.36f}, 0.05f);
    const float middle = RoundBox(p, {0.0f, -0.22f}, {0.21f, 0.5f}, 0.05f);
    const float right = RoundBox(p, {0.5f, -0.46f}, {0.21f, 0.26f}, 0.05f);
    const float star = Star(p, {0.0f, 0.56f}, 0.24f, 0.11f) - 0.02f;
    return Union({left, middle, right, star});
}

float Rate(Vec2 p) {
    return Star(p, {0.0f, -0.04f}, 0.8f, 0.36f) - 0.05f;
}

float Heart(Vec2 p) {
    const Vec2 q = p - Vec2(0.0f, 0.05f);
    const float h = 0.45f;
    // The heart is a square standing on its corner with a circle on each upper side. h is half the
    // side and also the circles' radius, and s is the offset of a side's midpoint from the
    // square's centre, about 0.318.
    const float s = h / std::numbers::sqrt2_v<float>;
    const float c = std::cos(45.0f * degrees);
    const Vec2 d = q - Vec2(0.0f, -0.14f);
    // Turns the point by 45 degrees instead of the square, so the upright Box can be used.
    const Vec2 turned(c * d.x - c * d.y, c * d.x + c * d.y);
    const float square = Box(turned, Vec2(0.0f), Vec2(h));
    const float lobes = Union({Circle(q, {-s, -0.14f + s}, h), Circle(q, {s, -0.14f + s}, h)});
    return Union({square, lobes});
}

float Shield(Vec2 p) {
    // Two offset circles overlap in a tall lens that ends in a point at the bottom, near y =
    // -0.82. The large circle `top` cuts off the upper point with a shallow curve peaking at 0.76.
    const float lens = Intersect(Circle(p, {-0.55f, 0.25f}, 1.2f), Circle(p, {0.55f, 0.25f}, 1.2f));
    const float top = Circle(p, {0.0f, -1.9f}, 2.66f);
    const float keyhole =
        Union({Circle(p, {0.0f, 0.2f}, 0.15f),
               Triangle(p, {0.0f, 0.22f}, {-0.12f, -0.3f}, {0.12f, -0.3f}) - 0.02f});
    return Subtract(Intersect(lens, top), keyhole);
}

float Home(Vec2 p) {
    const float roof = Triangle(p, {0.0f, 0.78f}, {-0.84f, -0.02f}, {0.84f, -0.02f}) - 0.03f;
    const float chimney = Box(p, {0.45f, 0.48f}, {0.09f, 0.22f});
    const float body = Box(p, {0.0f, -0.4f}, {0.56f, 0.42f});
    const float door = RoundBox(p, {0.0f, -0.62f}, {0.15f, 0.36f}, 0.06f);
    // The door is cut last, from the whole house. It reaches below the body's floor at -0.82, so
    // it is open at the bottom and only its upper corners show as rounded.
    return Subtract(Union({roof, chimney, body}), door);
}

float Continue(Vec2 p) {
    const float ring = Ring(p, Vec2(0.0f), 0.72f, 0.1f);
    // The corners' x values average about 0, which puts the triangle's centroid, not its bounding
    // box, at the ring's centre.
    const float play = Triangle(p, {-0.2f, 0.34f}, {-0.2f, -0.34f}, {0.39f, 0.0f}) - 0.04f;
    return Union({ring, play});
}

float Pause(Vec2 p) {
    return Union({RoundBox(p, {-0.3f, 0.0f}, {0.16f, 0.62f}, 0.07f),
                  RoundBox(p, {0.3f, 0.0f}, {0.16f, 0.62f}, 0.07f)});
}

float Resume(Vec2 p) {
    return Triangle(p, {-0.38f, 0.64f}, {-0.38f, -0.64f}, {0.74f, 0.0f}) - 0.07f;
}

float Restart(Vec2 p) {
    // Sweeps 300 degrees and leaves a gap from 30 to 90. The arrow head's base is centred on the
    // start point (0, 0.52) and its tip points into the gap.
    const float arc = Arc(p, Vec2(0.0f), 0.52f, 0.13f, 90.0f, 390.0f);
    const float head = Triangle(p, {0.0f, 0.8f}, {0.0f, 0.24f}, {0.34f, 0.52f}) - 0.03f;
    return Union({arc, head});
}

float Close(Vec2 p) {
    return Union({Segment(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.13f),
                  Segment(p, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.13f)});
}

float Check(Vec2 p) {
    return Union({Segment(p, {-0.6f, 0.02f}, {-0.18f, -0.42f}, 0.13f),
                  Segment(p, {-0.18f, -0.42f}, {0.64f, 0.5f}, 0.13f)});
}

float Coin(Vec2 p) {
    // Cuts a groove between radii 0.55 and 0.65, which separates a rim from the inner disc.
    return Subtract(Circle(p, Vec2(0.0f), 0.82f), Ring(p, Vec2(0.0f), 0.6f, 0.05f));
}

float Tap(Vec2 p) {
    const float finger = Segment(p, {0.0f, -0.2f}, {0.0f, 0.22f}, 0.13f);
    const float hand = RoundBox(p, {0.1f, -0.52f}, {0.33f, 0.3f}, 0.16f);
    const float thumb = Segment(p, {-0.16f, -0.5f}, {-0.4f, -0.26f}, 0.1f);
    const float inner = Arc(p, {0.0f, 0.22f}, 0.3f, 0.055f, 30.0f, 150.0f);
    const float outer = Arc(p, {0.0f, 0.22f}, 0.48f, 0.055f, 35.0f, 145.0f);
    return Union({finger, hand, thumb, inner, outer});
}

// An eye: a lens outline with a pupil; colour-blind play on.
float Eye(Vec2 p) {
    // Circles shifted up and down overlap in a wide lens. The smaller pair gives a lens that is
    // hollowed out, leaving the outline.
    const float lens = Intersect(Circle(p, {0.0f, -0.5f}, 0.95f), Circle(p, {0.0f, 0.5f}, 0.95f));
    const float inner = Intersect(Circle(p, {0.0f, -0.5f}, 0.8f), Circle(p, {0.0f, 0.5f}, 0.8f));
    return Union({Subtract(lens, inner), Circle(p, Vec2(0.0f), 0.24f)});
}

// The eye struck through: colour-blind play off.
float EyeOff(Vec2 p) {
    // The cut is wider than the slash drawn into it, 0.2 against 0.085, so a clear strip of 0.115
    // on each side parts the slash from the eye.
    const float slash = Segment(p, {-0.62f, -0.62f}, {0.62f, 0.62f}, 0.085f);
    const float gap = Segment(p, {-0.62f, -0.62f}, {0.62f, 0.62f}, 0.2f);
    return Union({Subtract(Eye(p), gap), slash});
}

struct Picture {
    const char* name;
    int width;
    int height;
    Shape shape;
};

constexpr int iconSize = 128;
constexpr int bigSize = 256;

// An entry's position is its sprite index, used alike for name, size and shape. Adding an entry
// also moves the edge glow's index up by one.
constexpr Picture pictures[] = {
    {"panel", bigSize, bigSize, Panel},
    {"circle", bigSize, bigSize, Disc},
    {"ring", bigSize, bigSize, RingShape},
    {"bar", bigSize, 64, Bar},
    {"icon_sound_on", iconSize, iconSize, SoundOn},
    {"icon_sound_off", iconSize, iconSize, SoundOff},
    {"icon_help", iconSize, iconSize, Help},
    {"icon_skins", iconSize, iconSize, Skins},
    {"icon_challenges", iconSize, iconSize, Trophy},
    {"icon_leaderboard", iconSize, iconSize, Leaderboard},
    {"icon_rate", iconSize, iconSize, Rate},
    {"icon_social", iconSize, iconSize, Heart},
    {"icon_privacy", iconSize, iconSize, Shield},
    {"icon_home", iconSize, iconSize, Home},
    {"icon_continue", iconSize, iconSize, Continue},
    {"icon_pause", iconSize, iconSize, Pause},
    {"icon_resume", iconSize, iconSize, Resume},
    {"icon_restart", iconSize, iconSize, Restart},
    {"icon_close", iconSize, iconSize, Close},
    {"icon_check", iconSize, iconSize, Check},
    {"icon_coin", iconSize, iconSize, Coin},
    {"icon_tap", iconSize, iconSize, Tap},
    {"icon_assist_on", iconSize, iconSize, Eye},
    {"icon_assist_off", iconSize, iconSize, EyeOff},
};

// White everywhere, so that filtering never pulls in a dark fringe; only alpha carries shape.
SpriteImage Blank(int width, int height) {
    SpriteImage image;
    image.width = width;
    image.height = height;
    // Alpha starts at 255 too, so rows not yet painted are opaque white until PaintRows reaches
    // them.
    image.rgba.assign(size_t(width) * size_t(height) * 4, 255);
    return image;
}

// Rows [from, to) of `image`.
template <class AlphaAt> void PaintRows(SpriteImage& image, int from, int to, AlphaAt alphaAt) {
    const int width = image.width;
    const int height = image.height;
    // Pixels per unit: 64 for an icon, 128 for a large square, 32 for the bar.
    const float unit = float(std::min(width, height)) / 2.0f;
    for (int y = from; y < to; ++y) {
        for (int x = 0; x < width; ++x) {
            // Samples pixel centres and flips y, since rows count down from the top. Pixel (0, 0)
            // of an icon maps to about (-0.992, 0.992). Each pixel depends only on its own
            // position, so painting in bands gives the same picture as one pass.
            const Vec2 p((float(x) + 0.5f - float(width) / 2.0f) / unit,
                         (float(height) / 2.0f - float(y) - 0.5f) / unit);
            const float alpha = std::clamp(alphaAt(p, unit), 0.0f, 1.0f);
            image.rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3] =
                uint8_t(std::lround(alpha * 255.0f));
        }
    }
}

constexpr int glowBorder = bigSize * 3 / 8;

// A soft frame, to be sliced: opaque at the border, fading to nothing at the slicing border,
// with nothing inside it.
float EdgeGlow(Vec2 p) {
    // The border's width in unit space: 96 pixels at 128 per unit is 0.75.
    constexpr float band = 2.0f * float(glowBorder) / float(bigSize);
    const float inside = -RoundBox(p, Vec2(0.0f), Vec2(1.0f), 0.25f);
    // Points outside the rounded box have a negative depth, which clamps to 0 and leaves the
    // picture's corners fully opaque. Squaring makes the glow drop faster near the edge: halfway
    // in it is 0.25.
    const float fade = 1.0f - std::clamp(inside / band, 0.0f, 1.0f);
    return fade * fade;
}

} // namespace

// An index past the table gets the edge glow's blank, the only one given a slicing border here.
SpriteImage BlankSprite(size_t index) {
    if (index < std::size(pictures)) {
        return Blank(pictures[index].width, pictures[index].height);
    }
    SpriteImage image = Blank(bigSize, bigSize);
    image.border = glowBorder;
    return image;
}

void PaintSpriteRows(size_t index, SpriteImage& image, int from, int to) {
    if (index < std::size(pictures)) {
        const Shape shape = pictures[index].shape;
        // The distance in pixels becomes coverage: 0.5 on the outline, 1 from half a pixel inside
        // and 0 from half a pixel outside, a soft edge one pixel wide.
        PaintRows(image, from, to, [&](Vec2 p, float unit) { return 0.5f - shape(p) * unit; });
    } else {
        PaintRows(image, from, to, [](Vec2 p, float) { return EdgeGlow(p); });
    }
}

const char* SpriteName(size_t index) {
    return index < std::size(pictures) ? pictures[index].name : "edge_glow";
}
size_t SpriteCount() {
    // One more than the table, for the edge glow.
    return std::size(pictures) + 1;
}

SpriteImage PaintSprite(size_t index) {
    SpriteImage image = BlankSprite(index);
    PaintSpriteRows(index, image, 0, image.height);
    return image;
}

void RegisterSprite(size_t index, SpriteImage image) {
    // Besides the pixels, this hands over a function that paints the picture again. It captures
    // the index by value, so it depends on nothing from this call.
    Sprites::Register(SpriteName(index), std::move(image), [index] { return PaintSprite(index); });
}

// Only paints and returns the pictures; nothing is registered until the list goes to
// RegisterSprites.
PaintedSprites PaintSprites() {
    PaintedSprites painted;
    painted.reserve(SpriteCount());
    for (size_t i = 0; i < SpriteCount(); ++i) {
        painted.emplace_back(SpriteName(i), PaintSprite(i));
    }
    return painted;
}

// In index order, as PaintSprites gives them.
void RegisterSprites(PaintedSprites painted) {
    for (size_t i = 0; i < painted.size(); ++i) {
        // The name is taken from position i, not from the pair's first member, so a reordered or
        // shortened list would put pictures under the wrong names.
        RegisterSprite(i, std::move(painted[i].second));
    }
}

void RegisterSprites() {
    RegisterSprites(PaintSprites());
}
