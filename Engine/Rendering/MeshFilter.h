#pragma once
// Holds the mesh an object draws. `sharedMesh` is the asset; `mesh()` gives the object its own copy
// (made on first use and owned here) so that painting one object leaves the others alone.
#include <boost/describe.hpp>
#include <memory>

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Rendering/Mesh.h"

namespace Engine {

class MeshFilter : public Component {
public:
    Ref<Mesh> sharedMesh;

    MeshFilter();
    ~MeshFilter() override;

    Mesh* mesh();
    // Assigns a mesh the filter does not own (the object's own copy, if any, is dropped).
    void SetMesh(Mesh* value);

private:
    std::unique_ptr<Mesh> instance;

    BOOST_DESCRIBE_CLASS(MeshFilter, (Component), (sharedMesh), (), ())
};

}  // namespace Engine
