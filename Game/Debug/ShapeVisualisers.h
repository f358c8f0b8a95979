#pragma once
// Developer drawings: a math test drawn by the editor, a navigation agent's path, and points and a bounding
// sphere projected onto the screen. Headless, they go through the engine's recorded gizmos, line renderers
// and immediate-mode lines and labels.
#include <memory>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Bounds.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/LineRenderer.h"
#include "Engine/Rendering/Material.h"

class MathLibDebugger : public Engine::Behaviour {
public:
    enum class TestType { None = 0, VectorOrientation = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(TestType, None, VectorOrientation)

    class IMathTest {
    public:
        virtual ~IMathTest() = default;
        virtual TestType Type() const = 0;
        virtual void OnDrawGizmo() const = 0;
        // Draws when the test is of that type.
        void DrawGizmo(TestType testType) const {
            if (testType == Type()) OnDrawGizmo();
        }
    };

    // The axis `direction` (grey, 100 units long) and the segment from `start` to `end`: green when the
    // segment lies along the axis within `eps`, red otherwise, with a small cube at its start.
    class VectorOrientation : public IMathTest {
    public:
        Engine::Vector3 direction = Engine::Vector3::forward();
        Engine::Vector3 start = Engine::Vector3::zero();
        Engine::Vector3 end = Engine::Vector3::forward();
        float eps = 0.f;

        TestType Type() const override { return TestType::VectorOrientation; }
        void OnDrawGizmo() const override;
        bool SameOrientation() const;

    private:
        BOOST_DESCRIBE_CLASS(VectorOrientation, (), (direction, start, end, eps), (), ())
    };

    // Authored.
    TestType mathTest = TestType::None;
    VectorOrientation vectorOrientation;

    const std::vector<const IMathTest*>& MathTests() const { return mathTests; }
    // The editor's drawing pass.
    void OnDrawGizmos();

protected:
    void Start() override;

private:
    void Register();

    std::vector<const IMathTest*> mathTests;

    BOOST_DESCRIBE_CLASS(MathLibDebugger, (Engine::Behaviour), (mathTest, vectorOrientation), (), ())
};

namespace Dev::AI {

class NavmeshAgentDebugger : public Engine::Behaviour {
public:
    static constexpr float kLineWidth = 0.15f;

    // Authored.
    bool drawRuntime = true;
    Engine::Ref<Engine::LineRenderer> lineRenderer;

    // Red for an invalid path, yellow for a partial one, green for a complete one.
    static Engine::Color PathColor(Engine::NavMeshPathStatus status);

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Ref<Engine::NavMeshAgent> navmeshAgent;
    std::unique_ptr<Engine::Material> lineMaterial;

    BOOST_DESCRIBE_CLASS(NavmeshAgentDebugger, (Engine::Behaviour), (drawRuntime, lineRenderer), (), ())
};

}  // namespace Dev::AI

class CameraProjectionDebug : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::Camera> cam;
    std::vector<Engine::Vector3> projectedCorners;
    Engine::Bounds bounds;
    bool drawBoundingSphere = false;
    int numSegments = 64;
    Engine::Color boundingSphereColor = Engine::Color::green();

    const Engine::Material* LineMaterial() const { return lineMaterial.get(); }

protected:
    void Start() override;
    void OnGUI() override;

private:
    void DrawCircle(const Engine::Camera& camera, Engine::Vector3 center, float radius, bool aroundZ) const;

    std::unique_ptr<Engine::Material> lineMaterial;

    BOOST_DESCRIBE_CLASS(CameraProjectionDebug, (Engine::Behaviour),
                         (cam, projectedCorners, bounds, drawBoundingSphere, numSegments,
                          boundingSphereColor),
                         (), ())
};
