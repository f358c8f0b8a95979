#pragma once
// Base of everything drawn from materials. Shared materials are assets; `material()` gives this renderer
// its own copy of the first one (made on first use and owned here), as per-object tinting needs.
#include <boost/describe.hpp>
#include <memory>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Bounds.h"
#include "Engine/Math/Matrix4x4.h"
#include "Engine/Rendering/Material.h"

namespace Engine {

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };
BOOST_DESCRIBE_ENUM(ShadowCastingMode, Off, On, TwoSided, ShadowsOnly)

class Renderer : public Component {
public:
    std::vector<Ref<Material>> sharedMaterials;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    int sortingOrder = 0;

    Renderer();
    ~Renderer() override;

    bool enabled() const { return enabledFlag; }
    void SetEnabled(bool value) { enabledFlag = value; }
    bool isEnabledFlag() const override { return enabledFlag; }

    Material* sharedMaterial() const;
    void SetSharedMaterial(Material* value);
    // This renderer's own copy of the first shared material ("<name> (Instance)").
    Material* material();
    // Own copies of every shared material, in slot order.
    std::vector<Material*> materials();

    // World-space box around what is drawn.
    virtual Bounds bounds() const;
    // Drawn by some enabled camera this frame: the renderer is enabled on an active object, on a layer the
    // camera draws, and its bounds reach into the camera's view volume.
    bool isVisible() const;

protected:
    // A local box carried through the object's transform.
    Bounds WorldBounds(const Bounds& local) const {
        return TransformBounds(transform().localToWorldMatrix(), local);
    }
    // The axis-aligned box around the eight transformed corners of `local`.
    static Bounds TransformBounds(const Matrix4x4& toWorld, const Bounds& local);

private:
    Material* Instance(size_t slot);
    std::vector<std::unique_ptr<Material>> instances;
    bool enabledFlag = true;

    BOOST_DESCRIBE_CLASS(Renderer, (Component),
                         (sharedMaterials, shadowCastingMode, receiveShadows, sortingOrder), (), ())
};

}  // namespace Engine
