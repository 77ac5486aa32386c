/*
 * Runs two backdrop components through real engine frames and checks what they leave on their
 * objects. One builds a coloured mesh on its first frame and then leaves it alone; the other
 * scales its object to fill the main camera's view. Objects are spawned from recipes, and tests
 * set values between the spawn and the first frame or between frames, because that timing decides
 * what a component picks up.
 */
#include "effects/BgScale.h"
#include "effects/QuadCenterColor.h"

#include "engine/EngineCore.h"
#include "platform/Engine.h"
#include "platform/Rendering.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {
constexpr float kStep = 1.0f / 60.0f;

class BackdropTest : public ::testing::Test {
protected:
    void SetUp() override { EngineCore::Reset(); }
    // The main camera is set globally, so it is cleared to keep one test's camera from reaching
    // the next.
    void TearDown() override { Camera::SetMain(nullptr); }

    // Spawns a quad with its twelve colours filled in and the other values at their defaults. No
    // frame has run when it returns, so the caller can still change what the mesh will be built
    // from.
    QuadCenterColor& SpawnQuad() {
        Template recipe([](Transform* p) -> SceneObject& {
            SceneObject& o = Objects::Create("backdrop", p);
            QuadCenterColor& quad = o.Add<QuadCenterColor>();
            // Gives the separately named fields an index, the same number as the vertex each one
            // colours.
            std::array<Color*, 12> fields = {&quad.color0, &quad.color1,  &quad.color2,
                                             &quad.color3, &quad.color4,  &quad.color5,
                                             &quad.color6, &quad.color7,  &quad.color8,
                                             &quad.color9, &quad.color10, &quad.color11};
            for (size_t k = 0; k < fields.size(); ++k) {
                *fields[k] = ColourOf(k);
            }
            return o;
        });
        return *Objects::Spawn(recipe).Get<QuadCenterColor>();
    }

    // Red rises from 0 to 1 as green falls from 1 to 0, so no two vertices share a colour and a
    // swapped pair would show.
    static Color ColourOf(size_t k) {
        return Color(float(k) / 11.0f, 1.0f - float(k) / 11.0f, 0.5f, 1.0f);
    }

    // The recipe sets size and aspect, and the spawned camera then becomes the main one before any
    // frame runs.
    Camera& SpawnCamera(float size, float aspect) {
        Template recipe([size, aspect](Transform* p) -> SceneObject& {
            SceneObject& o = Objects::Create("camera", p);
            Camera& camera = o.Add<Camera>();
            camera.orthographicSize = size;
            camera.aspect = aspect;
            return o;
        });
        Camera& camera = *Objects::Spawn(recipe).Get<Camera>();
        Camera::SetMain(&camera);
        return camera;
    }
};

// Signed area in the x-right, y-up view: negative winds clockwise.
float SignedArea(Vec3 a, Vec3 b, Vec3 c) {
    // Half the cross product of two sides. For the default split's first triangle, (-0.5, 0.5),
    // (0, 0.5), (-0.5, 0.2), it gives 0.5 * (0.5 * -0.3) = -0.075.
    return 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

TEST_F(BackdropTest, QuadIsBuiltOnTheFirstFrameFromTheValuesSetThen) {
    struct Split {
        bool setValues;
        float edge;
        float f;
    };
    // The defaults (centre line, band of +-0.2) and values set by the scene after creation.
    const Split splits[] = {{false, 0.0f, 0.2f}, {true, 0.6f, 0.3f}, {true, -0.4f, 0.05f}};
    for (const Split& split : splits) {
        SCOPED_TRACE(split.edge);
        // Each pass needs its own first frame, so it starts from a reset engine.
        EngineCore::Reset();
        QuadCenterColor& quad = SpawnQuad();
        if (split.setValues) {
            quad.edge = split.edge;
            quad.f = split.f;
        }
        SceneObject& o = quad.Owner();
        EXPECT_EQ(o.Get<MeshFilter>(), nullptr) << "nothing before the first frame";
        EngineCore::Get().RunFrame(kStep);

        const MeshFilter* filter = o.Get<MeshFilter>();
        const MeshRenderer* renderer = o.Get<MeshRenderer>();
        ASSERT_NE(filter, nullptr);
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(filter->mesh, nullptr);
        const Mesh& mesh = *filter->mesh;
        // The edge is halved to give the centre column's x, so 0.6 lands at 0.3, while f is used
        // as it is: 0.3 puts the band's borders at 0.3 and -0.3.
        const float x = split.edge / 2.0f;
        const float f = split.f;
        // Vertices 0 to 7 go clockwise round the outline from the top left; 8 to 11 go down the
        // centre column.
        const std::vector<Vec3> vertices = {
            {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f},   {0.5f, f, 0.0f},   {0.5f, -f, 0.0f},
            {0.5f, -0.5f, 0.0f}, {-0.5f, -0.5f, 0.0f}, {-0.5f, -f, 0.0f}, {-0.5f, f, 0.0f},
            {x, 0.5f, 0.0f},     {x, f, 0.0f},         {x, -f, 0.0f},     {x, -0.5f, 0.0f}};
        EXPECT_EQ(mesh.vertices, vertices);
        // The first six triangles fill the left half from top to bottom, the last six the right
        // half.
        const std::vector<uint32_t> triangles = {0, 8,  7,  7,  8,  9,  7,  9, 6,  6,  9, 10,
                                                 6, 10, 5,  5,  10, 11, 8,  1, 9,  9,  1, 2,
                                                 9, 2,  10, 10, 2,  3,  10, 3, 11, 11, 3, 4};
        EXPECT_EQ(mesh.triangles, triangles);
        ASSERT_EQ(mesh.colors.size(), 12u);
        for (size_t k = 0; k < 12; ++k) {
            EXPECT_EQ(mesh.colors[k], ColourOf(k)) << "vertex " << k;
        }
        // Twelve clockwise triangles tiling the unit quad without overlap.
        float covered = 0.0f;
        for (size_t i = 0; i < mesh.triangles.size(); i += 3) {
            const float area =
                SignedArea(mesh.vertices[mesh.triangles[i]], mesh.vertices[mesh.triangles[i + 1]],
                           mesh.vertices[mesh.triangles[i + 2]]);
            EXPECT_LT(area, 0.0f) << "triangle " << i / 3;
            // Clockwise areas are negative, so subtracting them adds up the covered surface, which
            // must come to the unit quad's 1.
            covered -= area;
        }
        EXPECT_NEAR(covered, 1.0f, 1e-5f);

        EXPECT_EQ(renderer->sharedMaterial, quad.bgMat);
        EXPECT_STREQ(renderer->DrawMaterial()->Shader().c_str(), Shaders::Vertex);
        EXPECT_EQ(renderer->queue, -100) << "drawn first, without depth";
    }
}

TEST_F(BackdropTest, QuadIsNotRebuiltLater) {
    QuadCenterColor& quad = SpawnQuad();
    EngineCore::Get().RunFrame(kStep);
    const auto mesh = quad.Owner().Get<MeshFilter>()->mesh;
    quad.f = 0.45f;
    quad.color3 = Color(0.0f);
    EngineCore::Get().RunFrame(kStep);
    // The same mesh must still be in place, and the next check shows that it was not edited
    // either: vertex 2 keeps the default 0.2 and not the new 0.45.
    EXPECT_EQ(quad.Owner().Get<MeshFilter>()->mesh, mesh);
    EXPECT_EQ(mesh->vertices[2].y, 0.2f);
}

TEST_F(BackdropTest, BgScaleFillsTheViewAndFollowsTheWindowNotTheZoom) {
    struct View {
        float size;
        float aspect;
        Vec3 scale;
    };
    // The view is twice the size high and that height times the aspect wide: size 5 at 9/16 gives
    // 10 high and 5.625 wide.
    const View views[] = {{10.0f, 0.5f, {10.0f, 20.0f, 1.0f}},
                          {5.0f, 9.0f / 16.0f, {5.625f, 10.0f, 1.0f}},
                          {3.0f, 2.0f, {12.0f, 6.0f, 1.0f}}};
    for (const View& view : views) {
        SCOPED_TRACE(view.size);
        EngineCore::Reset();
        Camera& camera = SpawnCamera(view.size, view.aspect);
        Template recipe([](Transform* p) -> SceneObject& {
            SceneObject& o = Objects::Create("backdrop", p);
            // A starting scale other than 1 shows that the component replaces the scale and does
            // not multiply it.
            o.GetTransform().SetLocalScale({7.0f, 7.0f, 7.0f});
            o.Add<BgScale>();
            return o;
        });
        SceneObject& backdrop = Objects::Spawn(recipe);
        EngineCore::Get().RunFrame(kStep);
        EXPECT_EQ(backdrop.GetTransform().LocalScale(), view.scale);
        // A later zoom of the camera is not followed.
        camera.orthographicSize *= 2.0f;
        EngineCore::Get().RunFrame(kStep);
        EXPECT_EQ(backdrop.GetTransform().LocalScale(), view.scale);
        // A window resize is, in the next frame, at the first frame's size.
        camera.aspect = view.aspect * 1.5f;
        EngineCore::Get().RunFrame(kStep);
        // In the first case the width goes from 10 to 15 while the height stays 20; had the
        // doubled camera size been picked up, they would be 30 and 40.
        EXPECT_NEAR(backdrop.GetTransform().LocalScale().x, view.scale.x * 1.5f, 1e-4f);
        EXPECT_EQ(backdrop.GetTransform().LocalScale().y, view.scale.y);
        // Drops this pass's camera as the main one before the next pass resets the engine.
        Camera::SetMain(nullptr);
    }
}
} // namespace
