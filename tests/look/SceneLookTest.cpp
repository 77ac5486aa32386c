#include "world/RunWorld.h"

#include "effects/ColorMark.h"
#include "effects/QuadCenterColor.h"
#include "platform/Rendering.h"
#include "world/ArrowUnit.h"
#include "world/BlockUnit.h"

#include <algorithm>
#include <vector>

namespace {
using SceneLookTest = RunWorld;

const SceneObject* Backdrop() {
    return Objects::FindByName("Backdrop");
}

// Position of a world point in the main camera's frame: x right, y up, z along the view.
Vec3 InView(Vec3 world) {
    const Transform& t = Camera::Main()->GetTransform();
    const Vec3 d = world - t.Position();
    return {glm::dot(d, t.TransformDirection({1.0f, 0.0f, 0.0f})),
            glm::dot(d, t.TransformDirection({0.0f, 1.0f, 0.0f})),
            glm::dot(d, t.TransformDirection({0.0f, 0.0f, 1.0f}))};
}

// The backdrop's corners land on the corners of the resting view, facing the camera, between
// the clip planes and behind every other thing drawn.
void ExpectBackdropFillsTheView() {
    const Camera& cam = *Camera::Main();
    const Transform& quad = Backdrop()->GetTransform();
    const float halfHeight = 16.5f;
    const float halfWidth = halfHeight * cam.aspect;
    float nearest = 1e9f;
    for (Vec2 corner :
         {Vec2(-0.5f, -0.5f), Vec2(0.5f, -0.5f), Vec2(0.5f, 0.5f), Vec2(-0.5f, 0.5f)}) {
        const Vec3 v = InView(quad.TransformPoint({corner.x, corner.y, 0.0f}));
        EXPECT_NEAR(v.x, 2.0f * corner.x * halfWidth, 1e-3f);
        EXPECT_NEAR(v.y, 2.0f * corner.y * halfHeight, 1e-3f);
        EXPECT_LT(v.z, cam.farClip);
        nearest = std::min(nearest, v.z);
    }
    for (const auto& object : EngineCore::Get().AllObjects()) {
        if (object.get() != Backdrop() && object->Get<MeshRenderer>() &&
            object->ActiveInHierarchy()) {
            EXPECT_LT(InView(object->GetTransform().Position()).z + 50.0f, nearest) << object->name;
        }
    }
}

float Distance(Color a, Color b) {
    return glm::length(Vec3(a.r, a.g, a.b) - Vec3(b.r, b.g, b.b));
}

// The nearest of `colours` to `c`.
float Nearest(Color c, const std::vector<Color>& colours) {
    float best = 1e9f;
    for (Color other : colours) {
        best = std::min(best, Distance(c, other));
    }
    return best;
}
} // namespace

TEST_F(SceneLookTest, BackdropHangsUnderTheCameraAndFillsItsViewBehindEverything) {
    ASSERT_NE(Backdrop(), nullptr);
    const SceneObject& backdrop = *Backdrop();
    EXPECT_EQ(backdrop.GetTransform().Parent(), &Camera::Main()->GetTransform());
    const MeshRenderer* renderer = backdrop.Get<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->queue, MeshRenderer::backdropQueue);
    EXPECT_STREQ(renderer->DrawMaterial()->Shader().c_str(), Shaders::Vertex);
    ExpectBackdropFillsTheView();
    // It travels with the camera.
    StartTestRun();
    Seconds(20.0f);
    ExpectBackdropFillsTheView();
}

// Each ball colour is the colour of its own glass set and far from the other one; ball, glass
// and arrow stand out from the road and the backdrop; the glass lets the road show through. The
// same holds for the colours of colour-blind play, which the run scene takes when it is built.
TEST_F(SceneLookTest, BallMatchesItsGlassAndBothStandOutFromRoadAndBackdrop) {
    for (int32_t assist : {0, 1}) {
        SCOPED_TRACE(assist);
        prefs.SetInt("colorassist", assist);
        Scenes::Load(Scenes::ActiveIndex());
        Frame();
        ASSERT_NE(Backdrop(), nullptr);
        ASSERT_EQ(Player().Owner().Get<ColorMark>() != nullptr, assist == 1);
        StartTestRun();
        Frame();
        const BlockUnit& glass = *Road().listBlock[0];
        const std::vector<Color> set1{glass.top1, glass.left1, glass.front1};
        const std::vector<Color> set2{glass.top2, glass.left2, glass.front2};
        const Color road =
            Road().listRoadActive[0]->Get<MeshRenderer>()->DrawMaterial()->GetColor("_Color");
        const Color arrow =
            Arrows().currentArrow->arrow->Owner().Get<MeshRenderer>()->DrawMaterial()->GetColor(
                "_Color");
        const QuadCenterColor& quad = *Backdrop()->Get<QuadCenterColor>();
        const std::vector<Color> backdrop{quad.color0, quad.color1, quad.color2,  quad.color3,
                                          quad.color4, quad.color5, quad.color6,  quad.color7,
                                          quad.color8, quad.color9, quad.color10, quad.color11};

        struct Pair {
            const char* name;
            Color ball;
            const std::vector<Color>& own;
            const std::vector<Color>& other;
        };
        const Pair pairs[] = {{"c1", Player().c1, set1, set2}, {"c2", Player().c2, set2, set1}};
        for (const Pair& pair : pairs) {
            SCOPED_TRACE(pair.name);
            EXPECT_LT(Nearest(pair.ball, pair.own), 0.15f);
            EXPECT_GT(Nearest(pair.ball, pair.other), 0.7f);
            EXPECT_GT(Distance(pair.ball, road), 0.6f);
            EXPECT_GT(Nearest(pair.ball, backdrop), 0.4f);
            for (Color face : pair.own) {
                EXPECT_GT(Distance(face, road), 0.4f);
                EXPECT_GT(face.a, 0.5f);
                EXPECT_LT(face.a, 1.0f);
            }
        }
        EXPECT_GT(Distance(arrow, road), 0.6f);
        EXPECT_GT(Nearest(road, backdrop), 0.1f);
    }
}
