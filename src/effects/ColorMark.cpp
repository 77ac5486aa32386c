/*
 * Compares the shown colour with both set colours as straight-line RGB distance, alpha ignored,
 * and writes the mark to the material it read.
 */
#include "effects/ColorMark.h"

#include "platform/Rendering.h"

namespace {
float Distance(Color a, Color b) {
    return glm::length(Vec3(a.r, a.g, a.b) - Vec3(b.r, b.g, b.b));
}
} // namespace

void ColorMark::OnFrame() {
    Material& m = mat ? *mat : Owner().Get<MeshRenderer>()->GetMaterial();
    const Color shown = m.GetColor(property);
    // An equal distance counts as set 1.
    const float mark = Distance(shown, set1) <= Distance(shown, set2) ? 1.0f : 2.0f;
    m.SetColor("_Mark", Color(mark, 0.0f, 0.0f, 0.0f));
}
