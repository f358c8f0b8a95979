/*
 * Draws a frame with OpenGL ES: the scene through the main camera, then the interface canvases
 * over it. Initialise builds the programs, the font and white textures and the stream buffer, and
 * must succeed before Draw does anything. Each Draw refreshes the lists of drawable components
 * when the object set has changed, draws meshes from cached GPU buffers, and then sends lines,
 * text and interface quads through one vertex stream. That stream and the scratch vectors are
 * shared, so each stage clears, fills, uploads and draws before the next begins. A current GL
 * context is needed throughout, including on destruction.
 */
#include "Engine/Rendering/GL/SceneRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Matrix4x4.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/GL/GlyphAtlas.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/LineRenderer.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Mesh.h"
#include "Engine/Rendering/MeshFilter.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/RenderSettings.h"
#include "Engine/Rendering/SkinnedMeshRenderer.h"
#include "Engine/Rendering/Sprite.h"
#include "Engine/Rendering/TextMesh.h"
#include "Engine/Rendering/Texture2D.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RawImage.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UISystem.h"
#include "Engine/UI/UIText.h"

namespace Engine::Gles {

namespace {

// World vertices carry a normal (lit meshes) and uvs (text); interface vertices use the same layout.
struct Vertex {
    // Twelve floats, 48 bytes. DescribeVertex takes the offsets from the struct but repeats the
    // float counts, so a changed array size must be changed there too.
    float position[3];
    float normal[3];
    float color[4];
    float uv[2];
};

// The attribute locations must agree with DescribeVertex. "#version" has to be the first thing in
// the source, so nothing may come between it and the opening of the string.
constexpr const char* kWorldVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// Vertex colour, material colour and texture multiply first, then light, then fog. In ambient mode
// 1 a normal pointing up takes the sky colour, a level one the equator and one pointing down the
// ground. Linear fog from 10 to 30 at distance 15 gives (30 - 15) / 20 = 0.75, so three quarters
// of the object's own colour remain; the 1e-4 floor avoids dividing by zero when start equals end.
// Alpha is touched by neither light nor fog.
constexpr const char* kWorldFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform bool uLit;
uniform int uAmbientMode;  // 0 flat, 1 sky, equator and ground
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform vec3 uSunDirection;  // where the sun's light travels
uniform vec3 uSunColor;
uniform vec3 uCameraPosition;
uniform int uFogMode;  // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColor;
uniform vec3 uFog;  // density, start, end
out vec4 fragColor;
void main() {
    vec4 base = vColor * uColor * texture(uTexture, vUv);
    vec3 rgb = base.rgb;
    if (uLit) {
        vec3 n = normalize(vNormal);
        vec3 ambient = uAmbientSky;
        if (uAmbientMode == 1)
            ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
        rgb *= ambient + uSunColor * max(dot(n, -uSunDirection), 0.0);
    }
    if (uFogMode > 0) {
        float d = distance(vWorld, uCameraPosition);
        float f = uFogMode == 1 ? (uFog.z - d) / max(uFog.z - uFog.y, 1e-4)
                : uFogMode == 2 ? exp(-uFog.x * d) : exp(-(uFog.x * d) * (uFog.x * d));
        rgb = mix(uFogColor, rgb, clamp(f, 0.0, 1.0));
    }
    fragColor = vec4(rgb, base.a);
}
)";

// Positions arrive already transformed by their canvas element, so there is no model matrix.
// Location 1, the normal, is present in the buffer but not read.
constexpr const char* kInterfaceVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Solid rectangles use the white texture and glyphs the font texture, so one program serves every
// kind of graphic.
constexpr const char* kInterfaceFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// Returns 0 on failure, with the driver's log in `error` (cut to 1023 characters) and the shader
// object already deleted.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("a shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Returns 0 on failure and leaves no GL object behind on any path.
GLuint Link(const char* vertex, const char* fragment, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader attached to a program is only marked for deletion here; it goes when the program
    // does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("a shader program does not link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Position, normal, colour and uv attributes of the Vertex layout on the bound buffer.
void DescribeVertex() {
    // The bound vertex array records these settings together with the array buffer bound at this
    // moment, so callers bind both first. GL takes the byte offset in the form of a pointer.
    const auto offset = [](size_t bytes) { return reinterpret_cast<const void*>(bytes); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, uv)));
}

// The default uv is the middle of the texture, which on the one-texel white texture leaves the
// colour as it is.
Vertex MakeVertex(Vector3 p, Color c, Vector2 uv = {0.5f, 0.5f}, Vector3 n = {0, 1, 0}) {
    return {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}, {uv.x, uv.y}};
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The colour a material gives what it draws: its main colour, white for none or a shader without one.
Color MaterialColor(const Material* material) {
    if (!material) return Color::white();
    // Without the property an all-zero colour counts as unset; used as a factor it would turn the
    // object black and clear. With the property, a zero colour is kept as given.
    if (!material->HasProperty("_Color")) {
        const Color c = material->color();
        if (c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0) return Color::white();
        return c;
    }
    return material->color();
}

// Looks at the object's hierarchy only; a component's own enabled flag is tested by the callers.
bool Visible(const Component& component) {
    return component.gameObject().activeInHierarchy();
}

// A screen-pixel projection for overlay canvases: x and y in pixels, depth ignored.
Matrix4x4 PixelProjection(int width, int height) {
    Matrix4x4 m = Matrix4x4::identity();
    // With a width of 800, x = 0 maps to -1, 400 to 0 and 800 to 1. The zeroed depth row puts
    // every point at depth 0, so an element's z can't clip it.
    m(0, 0) = 2.0f / static_cast<float>(width);
    m(1, 1) = 2.0f / static_cast<float>(height);
    m(2, 2) = 0.0f;
    m(0, 3) = -1.0f;
    m(1, 3) = -1.0f;
    return m;
}

}  // namespace

// Owns every GL object and the per-frame buffers. The component pointers are borrowed and hold
// only until the next change of the object set, when Collect rebuilds them.
struct SceneRenderer::State {
    // The GPU copy of one mesh. `version` is the mesh version last uploaded, and an empty `mesh`
    // reference tells Collect that the copy can go.
    struct MeshBuffers {
        Ref<Mesh> mesh;
        uint64_t version = 0;
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::vector<std::pair<int, int>> subMeshes;  // first index and count
    };
    // The GPU copy of one texture. `uploads` is the texture's upload count when its pixels were
    // last sent.
    struct TextureEntry {
        Ref<Texture> texture;
        int uploads = -1;
        GLuint id = 0;
    };
    // Exactly one of `filter` and `skinned` is set, and it supplies the mesh to draw.
    struct MeshItem {
        Renderer* renderer;
        MeshFilter* filter;  // null for a skinned mesh
        SkinnedMeshRenderer* skinned;
    };
    // A run of vertices in the stream that one draw call can cover, as they share a texture and a
    // projection.
    struct Batch {
        GLuint texture;
        int matrix;  // index in canvasMatrices
        int first, count;
    };
    // Initialise fills these by position, so the order here must match its list of names.
    struct WorldUniforms {
        GLint model, viewProjection, normalMatrix, color, texture, lit, ambientMode, ambientSky,
            ambientEquator, ambientGround, sunDirection, sunColor, cameraPosition, fogMode, fogColor, fog;
    };

    GLuint worldProgram = 0, interfaceProgram = 0;
    WorldUniforms world{};
    GLint interfaceViewProjection = -1, interfaceTexture = -1;
    GLuint white = 0, font = 0;
    GLuint streamVao = 0, streamVbo = 0;  // lines, text meshes and the interface, refilled every frame
    // In bytes, as allocated on the GPU, not as used by the current frame.
    GLsizeiptr streamCapacity = 0;
    GlyphAtlas glyphs;

    // Starts at the largest value so that a change count of zero isn't taken for one already seen.
    uint64_t seenChanges = ~uint64_t{0};
    std::vector<MeshItem> meshItems;
    std::vector<LineRenderer*> lines;
    std::vector<TextMesh*> textMeshes;
    std::vector<Light*> lights;
    // Keyed by address. A new object may reuse the address of a destroyed one, so a lookup also
    // compares the stored reference before trusting the entry.
    std::unordered_map<const Mesh*, MeshBuffers> meshes;
    std::unordered_map<const Texture*, TextureEntry> textures;

    // Reused every frame.
    std::vector<Vertex> scratch;         // vertices of one upload
    std::vector<unsigned> indices;       // indices of one upload
    std::vector<Vertex> streamVertices;  // lines, then text meshes, then the interface
    std::vector<GlyphQuad> quads;
    std::vector<Batch> batches;
    std::vector<Matrix4x4> canvasMatrices;
    std::vector<Canvas*> roots;
    Stats stats;

    // Works on a partly built state as well, since GL ignores deletion of the name 0; a failed
    // Initialise relies on this.
    ~State() {
        for (auto& [key, entry] : meshes) Release(entry);
        for (auto& [key, entry] : textures) glDeleteTextures(1, &entry.id);
        const GLuint own[] = {white, font};
        glDeleteTextures(2, own);
        glDeleteBuffers(1, &streamVbo);
        glDeleteVertexArrays(1, &streamVao);
        glDeleteProgram(worldProgram);
        glDeleteProgram(interfaceProgram);
    }

    // Zeroing the names makes a later Upload of the entry create new objects.
    static void Release(MeshBuffers& entry) {
        glDeleteBuffers(1, &entry.vbo);
        glDeleteBuffers(1, &entry.ibo);
        glDeleteVertexArrays(1, &entry.vao);
        entry.vao = entry.vbo = entry.ibo = 0;
    }

    // Rebuilds the component lists only when the lifecycle's change count has moved. Enabled
    // flags, active state and layers aren't filtered here, so changes to them are picked up when
    // drawing.
    void Collect() {
        if (Lifecycle::changeCount() == seenChanges) return;
        seenChanges = Lifecycle::changeCount();
        meshItems.clear();
        lines.clear();
        textMeshes.clear();
        lights.clear();
        Lifecycle::ForEachObject(false, [this](GameObject& go) {
            for (const auto& component : go.components()) {
                Component* c = component.get();
                if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(c)) {
                    meshItems.push_back({skinned, nullptr, skinned});
                } else if (auto* meshRenderer = dynamic_cast<MeshRenderer*>(c)) {
                    // A mesh renderer without a filter has no mesh to draw and is left out.
                    if (auto* filter = go.GetComponent<MeshFilter>())
                        meshItems.push_back({meshRenderer, filter, nullptr});
                } else if (auto* line = dynamic_cast<LineRenderer*>(c)) {
                    lines.push_back(line);
                } else if (auto* text = dynamic_cast<TextMesh*>(c)) {
                    textMeshes.push_back(text);
                } else if (auto* light = dynamic_cast<Light*>(c)) {
                    lights.push_back(light);
                }
            }
        });
        // GPU copies of meshes and textures that are gone.
        for (auto it = meshes.begin(); it != meshes.end();) {
            // Erasing returns the next entry, so the iterator advances only when nothing was
            // erased. The texture loop below works the same way.
            if (it->second.mesh) {
                ++it;
                continue;
            }
            Release(it->second);
            it = meshes.erase(it);
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.texture) {
                ++it;
                continue;
            }
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        }
    }

    // Returns the GPU copy of the mesh, sending the data again only when the mesh's version has
    // changed. The pointer stays valid until Collect erases the entry, as growth of the map
    // doesn't move its elements.
    MeshBuffers* Upload(Mesh& mesh) {
        MeshBuffers& entry = meshes[&mesh];
        if (entry.mesh.get() == &mesh && entry.version == mesh.version() && entry.vao) return &entry;
        // The objects are made once and refilled afterwards. The vertex array must be bound before
        // the index buffer, because it is the vertex array that remembers that binding.
        if (!entry.vao) {
            glGenVertexArrays(1, &entry.vao);
            glGenBuffers(1, &entry.vbo);
            glGenBuffers(1, &entry.ibo);
            glBindVertexArray(entry.vao);
            glBindBuffer(GL_ARRAY_BUFFER, entry.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.ibo);
            DescribeVertex();
        }
        entry.mesh = &mesh;
        entry.version = mesh.version();
        const auto& positions = mesh.vertices();
        const auto& normals = mesh.normals();
        const auto& colors = mesh.colors();
        const auto& uvs = mesh.uv();
        const size_t count = positions.size();
        scratch.resize(count);
        // Optional arrays may be shorter than the positions: colour falls back to white, uv to the
        // texture's middle and the normal to zero, ready for the face normals to be added below.
        for (size_t i = 0; i < count; ++i)
            scratch[i] = MakeVertex(positions[i], i < colors.size() ? colors[i] : Color::white(),
                                    i < uvs.size() ? uvs[i] : Vector2{0.5f, 0.5f},
                                    i < normals.size() ? normals[i] : Vector3::zero());
        indices.clear();
        entry.subMeshes.clear();
        // All sub-meshes share one index buffer, each with its first index and count. Indices
        // outside the vertex array are dropped, so neither the normal pass below nor the GPU reads
        // past the vertices.
        for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
            const auto& triangles = mesh.GetTriangles(sub);
            const int first = static_cast<int>(indices.size());
            for (int index : triangles)
                if (index >= 0 && static_cast<size_t>(index) < count)
                    indices.push_back(static_cast<unsigned>(index));
            // Cuts the sub-mesh to whole triangles: with `first` at 6 and 14 indices stored, 8 / 3
            // * 3 = 6 are kept and the size becomes 12.
            indices.resize(first + (indices.size() - first) / 3 * 3);
            entry.subMeshes.emplace_back(first, static_cast<int>(indices.size()) - first);
        }
        if (normals.size() < count) {
            // Smooth normals from the faces, as lighting needs them.
            for (size_t t = 0; t + 2 < indices.size(); t += 3) {
                const Vector3 a = positions[indices[t]], b = positions[indices[t + 1]],
                              c = positions[indices[t + 2]];
                // Left unnormalised on purpose of weight: its length is twice the triangle's area,
                // so larger faces count for more at a shared vertex. The fragment shader
                // normalises the sum.
                const Vector3 n = Vector3::Cross(b - a, c - a);
                for (int k = 0; k < 3; ++k)
                    for (int axis = 0; axis < 3; ++axis)
                        scratch[indices[t + k]].normal[axis] += axis == 0 ? n.x : axis == 1 ? n.y : n.z;
            }
        }
        // Binding the vertex array brings back its index buffer, but the array buffer isn't part
        // of that state and has to be bound again before it is filled.
        glBindVertexArray(entry.vao);
        glBindBuffer(GL_ARRAY_BUFFER, entry.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Vertex)), scratch.data(),
                     GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)),
                     indices.data(), GL_STATIC_DRAW);
        return &entry;
    }

    // The device texture for an engine texture; the white texture for one whose pixels cannot be read.
    GLuint TextureFor(Texture* texture) {
        // A null texture fails the cast and so gets the white texture too.
        auto* texture2D = dynamic_cast<Texture2D*>(texture);
        if (!texture2D || !texture2D->isReadable() || texture2D->width() <= 0 || texture2D->height() <= 0)
            return white;
        TextureEntry& entry = textures[texture];
        // Pixels are sent again only after the texture's upload count has moved, or when the entry
        // belonged to an earlier object at this address.
        if (entry.texture.get() == texture && entry.uploads == texture2D->uploadCount() && entry.id)
            return entry.id;
        entry.texture = texture;
        entry.uploads = texture2D->uploadCount();
        if (!entry.id) glGenTextures(1, &entry.id);
        const std::vector<Color32> pixels = texture2D->GetPixels32();
        // The texture is left bound, so a caller can't count on its own binding surviving the
        // call. Interface batches are bound afterwards, when they are drawn.
        glBindTexture(GL_TEXTURE_2D, entry.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture2D->width(), texture2D->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels.data());
        // No mipmaps are made, so the minifying filter must be one that doesn't use them; GL's
        // default would leave the texture incomplete and sampling black.
        const GLint filter = texture->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        const GLint wrap = texture->wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        return entry.id;
    }

    // Needs the world program in use, since glUniform calls act on the current program. The values
    // hold for all world drawing of the frame.
    void SetFrameUniforms(const Camera& camera, const Matrix4x4& viewProjection) {
        glUniformMatrix4fv(world.viewProjection, 1, GL_FALSE, viewProjection.m);
        const Vector3 eye = camera.transform().position();
        glUniform3f(world.cameraPosition, eye.x, eye.y, eye.z);
        const float intensity = RenderSettings::ambientIntensity();
        const auto rgb = [](GLint at, Color c, float scale) {
            glUniform3f(at, c.r * scale, c.g * scale, c.b * scale);
        };
        const AmbientMode mode = RenderSettings::ambientMode();
        glUniform1i(world.ambientMode, mode == AmbientMode::Trilight ? 1 : 0);
        // The intensity scales the ambient light only in skybox mode; in the other modes the
        // colours are used as set.
        rgb(world.ambientSky, RenderSettings::ambientSkyColor(),
            mode == AmbientMode::Skybox ? intensity : 1.0f);
        rgb(world.ambientEquator, RenderSettings::ambientEquatorColor(), 1.0f);
        rgb(world.ambientGround, RenderSettings::ambientGroundColor(), 1.0f);
        // The sun named in the settings wins while it is active. Otherwise the first active
        // directional light in collection order stands in for it.
        const Light* sun = RenderSettings::sun();
        if (sun && !sun->isActiveAndEnabled()) sun = nullptr;
        if (!sun)
            for (const Light* light : lights)
                if (light->type == LightType::Directional && light->isActiveAndEnabled()) {
                    sun = light;
                    break;
                }
        // Without a sun the colour is black, so the direction adds nothing; it only keeps the
        // shader's input a unit vector.
        const Vector3 direction = sun ? sun->transform().forward() : Vector3{0, -1, 0};
        glUniform3f(world.sunDirection, direction.x, direction.y, direction.z);
        rgb(world.sunColor, sun ? sun->color : Color::black(), sun ? sun->intensity : 0.0f);
        const bool fog = RenderSettings::fog();
        // The fog mode's numeric value goes straight to the shader, so the enum must keep to its
        // 1, 2 and 3; 0 turns fog off.
        glUniform1i(world.fogMode, fog ? static_cast<int>(RenderSettings::fogMode()) : 0);
        rgb(world.fogColor, RenderSettings::fogColor(), 1.0f);
        glUniform3f(world.fog, RenderSettings::fogDensity(), RenderSettings::fogStartDistance(),
                    RenderSettings::fogEndDistance());
    }

    // Called once per pass. The renderer's first material decides the pass for all its sub-meshes:
    // a queue of 3000 puts the whole object in the transparent one, and no material means opaque.
    void DrawMeshes(const Camera& camera, bool transparent) {
        for (const MeshItem& item : meshItems) {
            Renderer& renderer = *item.renderer;
            if (!renderer.enabled() || !Visible(renderer)) continue;
            Mesh* mesh = item.skinned ? item.skinned->sharedMesh.get() : item.filter->sharedMesh.get();
            if (!mesh || mesh->vertexCount() == 0) continue;
            // Layer and frustum are tested before Upload, so a mesh that no camera view has
            // reached isn't sent to the GPU.
            if (!camera.IsLayerVisible(renderer.gameObject().layer()) ||
                !camera.FrustumContains(renderer.bounds()))
                continue;
            const Material* first = renderer.sharedMaterial();
            if ((first && first->renderQueue >= 2500) != transparent) continue;
            MeshBuffers* buffers = Upload(*mesh);
            const Matrix4x4 model = renderer.transform().localToWorldMatrix();
            // The inverse transpose keeps normals perpendicular to a surface under uneven scale:
            // stretching x by 2 must halve a normal's x. Only the upper 3 by 3 part is passed on,
            // column by column, leaving out the translation.
            const Matrix4x4 normal = model.inverse().transpose();
            const float normal3[9] = {normal.m[0], normal.m[1], normal.m[2], normal.m[4], normal.m[5],
                                      normal.m[6], normal.m[8], normal.m[9], normal.m[10]};
            glUniformMatrix4fv(world.model, 1, GL_FALSE, model.m);
            glUniformMatrix3fv(world.normalMatrix, 1, GL_FALSE, normal3);
            glBindVertexArray(buffers->vao);
            const auto& slots = renderer.sharedMaterials;
            for (size_t sub = 0; sub < buffers->subMeshes.size(); ++sub) {
                const auto [offset, count] = buffers->subMeshes[sub];
                if (count == 0) continue;
                // Sub-meshes beyond the material list reuse the last one: three sub-meshes with
                // two materials take slots 0, 1 and 1.
                const Material* material =
                    slots.empty() ? nullptr : slots[std::min(sub, slots.size() - 1)].get();
                const Color c = MaterialColor(material);
                glUniform4f(world.color, c.r, c.g, c.b, c.a);
                // GL wants the start in bytes: a first index of 6 becomes 24.
                glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                               reinterpret_cast<const void*>(static_cast<size_t>(offset) * sizeof(unsigned)));
                // Counts draw calls, so a renderer with three filled sub-meshes adds three.
                ++stats.meshes;
            }
        }
    }

    // Adds six vertices, the triangles a b c and a c d. Corners must go round the quad in order,
    // with `uvMin` belonging to the first and `uvMax` to the third.
    void AppendQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color, Vector2 uvMin, Vector2 uvMax) {
        // a bottom left, b top left, c top right, d bottom right
        const Vertex va = MakeVertex(a, color, uvMin), vb = MakeVertex(b, color, {uvMin.x, uvMax.y}),
                     vc = MakeVertex(c, color, uvMax), vd = MakeVertex(d, color, {uvMax.x, uvMin.y});
        streamVertices.insert(streamVertices.end(), {va, vb, vc, va, vc, vd});
    }

    // Builds a flat ribbon turned towards the camera, one quad per segment. It depends on the eye
    // position, so it is rebuilt every frame.
    void AppendLine(LineRenderer& line, const Camera& camera) {
        const int count = line.positionCount();
        if (count < 2) return;
        const Matrix4x4 toWorld = line.transform().localToWorldMatrix();
        // Wraps the index round the line, so a loop can ask for its neighbours freely: with 4
        // points, -1 gives 3 and 4 gives 0.
        const auto point = [&](int i) {
            const Vector3 p = line.GetPosition(((i % count) + count) % count);
            return line.useWorldSpace ? p : toWorld.MultiplyPoint3x4(p);
        };
        const Color tint = MaterialColor(line.sharedMaterial());
        const Vector3 eye = camera.transform().position();
        const int segments = line.loop ? count : count - 1;
        // Half the line's width at point `i`, at right angles to both the line and the view. The
        // direction comes from the points on either side, so two segments get the same edge at the
        // point they share and join without a gap. At the ends of an open line the point stands in
        // for its missing neighbour.
        const auto side = [&](int i, float t) {
            const Vector3 p = point(i);
            const Vector3 before = (line.loop || i > 0) ? point(i - 1) : p;
            const Vector3 after = (line.loop || i < count - 1) ? point(i + 1) : p;
            Vector3 across = Vector3::Cross(after - before, eye - p).normalized();
            return across * (line.WidthAt(t) * 0.5f);
        };
        for (int s = 0; s < segments; ++s) {
            // The position along the line is counted in segments, not length: with 5 points in an
            // open line, segment 1 runs from 0.25 to 0.5.
            const float t0 = static_cast<float>(s) / segments, t1 = static_cast<float>(s + 1) / segments;
            const Vector3 p0 = point(s), p1 = point(s + 1);
            const Vector3 w0 = side(s, t0), w1 = side(s + 1, t1);
            const Color c0 = Multiply(line.ColorAt(t0), tint), c1 = Multiply(line.ColorAt(t1), tint);
            const Vertex a = MakeVertex(p0 - w0, c0), b = MakeVertex(p0 + w0, c0),
                         c = MakeVertex(p1 + w1, c1), d = MakeVertex(p1 - w1, c1);
            streamVertices.insert(streamVertices.end(), {a, b, c, a, c, d});
        }
        ++stats.lines;
    }

    void AppendTextMesh(TextMesh& text) {
        if (text.text.empty()) return;
        // A disabled mesh renderer on the same object hides the text, but the text draws without
        // one as well.
        if (auto* renderer = text.gameObject().GetComponent<MeshRenderer>(); renderer && !renderer->enabled())
            return;
        quads.clear();
        // The wrap width of 0 means that only newlines break the text. Layout appends, so the
        // shared quads are cleared first.
        glyphs.Layout(text.text, text.richText, 0.0f, text.lineSpacing, text.anchor,
                      static_cast<int>(text.alignment), quads);
        // A font size of 0 falls back to 13. With a character size of 1 that makes 1 * 13 * 0.1 =
        // 1.3 local units for the 32 baked pixels, or about 0.04 per pixel.
        const float size = static_cast<float>(text.fontSize > 0 ? text.fontSize : 13);
        const float scale = text.characterSize * size * 0.1f / GlyphAtlas::kBakeSize;
        const Matrix4x4 toWorld = text.transform().localToWorldMatrix();
        const auto place = [&](float x, float y) {
            return toWorld.MultiplyPoint3x4({x * scale, y * scale, text.offsetZ});
        };
        for (const GlyphQuad& q : quads)
            AppendQuad(place(q.min.x, q.min.y), place(q.min.x, q.max.y), place(q.max.x, q.max.y),
                       place(q.max.x, q.min.y), text.color, q.uvMin, q.uvMax);
        ++stats.texts;
    }

    void DrawStream(GLenum mode, int first, int count) {
        if (count > 0) glDrawArrays(mode, first, count);
    }

    // Sends the whole stream and leaves its vertex array bound for the draws that follow. The
    // buffer grows to twice the need: 100 vertices take 4800 bytes and allocate 9600, and later
    // frames up to that size only overwrite it. Old contents needn't be kept, as each stage
    // refills the stream from the start.
    void UploadStream() {
        glBindVertexArray(streamVao);
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
        const auto bytes = static_cast<GLsizeiptr>(streamVertices.size() * sizeof(Vertex));
        if (bytes > streamCapacity) {
            streamCapacity = bytes * 2;
            glBufferData(GL_ARRAY_BUFFER, streamCapacity, nullptr, GL_DYNAMIC_DRAW);
        }
        if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, streamVertices.data());
    }

    // Opaque meshes go first, then transparent ones, then lines, then text, so that what blends
    // finds the scene already behind it.
    void DrawWorld(const Camera& camera, int width, int height) {
        const Rect pixels = camera.pixelRect();
        glViewport(static_cast<GLint>(pixels.x), static_cast<GLint>(pixels.y),
                   static_cast<GLsizei>(pixels.width), static_cast<GLsizei>(pixels.height));
        switch (camera.clearFlags) {
            case CameraClearFlags::Skybox:
            case CameraClearFlags::SolidColor: {
                const Color c = camera.backgroundColor;
                // Alpha is cleared to 1 whatever the background colour says.
                glClearColor(c.r, c.g, c.b, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            }
            case CameraClearFlags::Depth:
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClearFlags::Nothing:
                break;
        }
        (void)width;
        (void)height;
        const Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
        // Set again each frame because DrawInterface turns the depth test off.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glUseProgram(worldProgram);
        SetFrameUniforms(camera, viewProjection);
        glActiveTexture(GL_TEXTURE0);
        // World meshes take their colour from vertices and material alone; the white texture makes
        // the shader's texture factor 1. It stays bound for the lines below.
        glBindTexture(GL_TEXTURE_2D, white);
        glUniform1i(world.texture, 0);
        glUniform1i(world.lit, 1);
        // The opaque queue ignores alpha (the terrain keeps painting masks there); the transparent one
        // blends.
        glDisable(GL_BLEND);
        DrawMeshes(camera, false);
        glEnable(GL_BLEND);
        DrawMeshes(camera, true);

        // Lines and text meshes: unlit, already in world space.
        streamVertices.clear();
        for (LineRenderer* line : lines)
            if (line->enabled() && Visible(*line) && camera.IsLayerVisible(line->gameObject().layer()))
                AppendLine(*line, camera);
        // Marks where lines end and text begins in the stream, as the two need different textures.
        const int lineVertices = static_cast<int>(streamVertices.size());
        for (TextMesh* text : textMeshes)
            if (Visible(*text) && camera.IsLayerVisible(text->gameObject().layer())) AppendTextMesh(*text);
        if (streamVertices.empty()) return;
        UploadStream();
        const Matrix4x4 identity = Matrix4x4::identity();
        const float identity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        // The stream is in world space already, so the last mesh's model matrix and colour must be
        // replaced. Light is switched off, but the fog set for the frame still applies.
        glUniformMatrix4fv(world.model, 1, GL_FALSE, identity.m);
        glUniformMatrix3fv(world.normalMatrix, 1, GL_FALSE, identity3);
        glUniform1i(world.lit, 0);
        glUniform4f(world.color, 1, 1, 1, 1);
        DrawStream(GL_TRIANGLES, 0, lineVertices);
        glBindTexture(GL_TEXTURE_2D, font);
        // Glyph quads are mostly clear, and writing their depth would let the clear parts hide
        // text drawn later. The depth test stays on, so nearer objects still cover the text.
        glDepthMask(GL_FALSE);
        DrawStream(GL_TRIANGLES, lineVertices, static_cast<int>(streamVertices.size()) - lineVertices);
        // Must be on again before the next frame, because glClear skips the depth buffer while
        // depth writes are off.
        glDepthMask(GL_TRUE);
    }

    // `first` is the stream's size before the caller appended its vertices. Only the latest batch
    // is extended, so the drawing order stays as collected: 30 glyph vertices at 0 followed by 12
    // more of the same font and canvas become one batch of 42.
    void AddBatch(GLuint texture, int matrix, int first) {
        const int end = static_cast<int>(streamVertices.size());
        if (end == first) return;
        if (!batches.empty() && batches.back().texture == texture && batches.back().matrix == matrix &&
            batches.back().first + batches.back().count == first) {
            batches.back().count += end - first;
            return;
        }
        batches.push_back({texture, matrix, first, end - first});
    }

    void AppendRect(const Matrix4x4& toWorld, const Rect& r, Color color, Vector2 uvMin, Vector2 uvMax) {
        const auto at = [&](float x, float y) { return toWorld.MultiplyPoint3x4({x, y, 0.0f}); };
        AppendQuad(at(r.xMin(), r.yMin()), at(r.xMin(), r.yMax()), at(r.xMax(), r.yMax()),
                   at(r.xMax(), r.yMin()), color, uvMin, uvMax);
    }

    // Appends the image as one quad, plain or cut from a sprite, and files it under its texture.
    void AppendImage(Image& image, const Matrix4x4& toWorld, Color color, int matrix) {
        Rect r = image.rectTransform().rect();
        Vector2 uvMin{0, 0}, uvMax{1, 1};
        GLuint texture = white;
        if (const Sprite* sprite = image.overrideSprite(); sprite && sprite->texture()) {
            Texture2D* source = sprite->texture();
            texture = TextureFor(source);
            const float w = static_cast<float>(source->width()), h = static_cast<float>(source->height());
            const Rect& s = sprite->rect();
            // Turns the sprite's pixel rectangle into fractions of the texture: 64 to 128 in a
            // width of 256 gives 0.25 to 0.5.
            uvMin = {s.xMin() / w, s.yMin() / h};
            uvMax = {s.xMax() / w, s.yMax() / h};
        }
        if (image.type == Image::Type::Filled) {
            const float fill = image.fillAmount();
            if (fill <= 0.0f) return;
            // Straight fills shrink the rectangle from their origin; radial ones draw whole.
            if (image.fillMethod == Image::FillMethod::Horizontal) {
                // The uvs shrink by the same share as the rectangle, so the picture is cropped,
                // not squeezed. A fill of 0.25 on a width of 200 leaves 50, kept at the right edge
                // for origin 1 and at the left otherwise.
                const float w = r.width * fill, u = (uvMax.x - uvMin.x) * fill;
                if (image.fillOrigin == 1) {
                    r.x = r.xMax() - w;
                    uvMin.x = uvMax.x - u;
                } else {
                    uvMax.x = uvMin.x + u;
                }
                // Set last, because the right edge used above depends on the old width.
                r.width = w;
            } else if (image.fillMethod == Image::FillMethod::Vertical) {
                const float h = r.height * fill, v = (uvMax.y - uvMin.y) * fill;
                if (image.fillOrigin == 1) {
                    r.y = r.yMax() - h;
                    uvMin.y = uvMax.y - v;
                } else {
                    uvMax.y = uvMin.y + v;
                }
                r.height = h;
            }
        }
        const int first = static_cast<int>(streamVertices.size());
        AppendRect(toWorld, r, color, uvMin, uvMax);
        AddBatch(texture, matrix, first);
    }

    // The uv rectangle is passed on unchanged; where it goes beyond 0 to 1, the texture's wrap
    // mode decides what shows.
    void AppendRawImage(RawImage& raw, const Matrix4x4& toWorld, Color color, int matrix) {
        const GLuint texture = raw.texture ? TextureFor(raw.texture.get()) : white;
        const Rect& uv = raw.uvRect;
        const int first = static_cast<int>(streamVertices.size());
        AppendRect(toWorld, raw.rectTransform().rect(), color, {uv.xMin(), uv.yMin()},
                   {uv.xMax(), uv.yMax()});
        AddBatch(texture, matrix, first);
    }

    void AppendText(UIText& text, const Matrix4x4& toWorld, Color color, int matrix) {
        if (text.text.empty() || text.fontSize <= 0) return;
        const Rect r = text.rectTransform().rect();
        const float scale = static_cast<float>(text.fontSize) / GlyphAtlas::kBakeSize;
        quads.clear();
        // The wrap width is given in baked pixels: font size 16 makes the scale 0.5, so a
        // rectangle 100 wide wraps at 200. A width of 0 turns wrapping off. The height isn't
        // passed, so long text runs past the rectangle.
        glyphs.Layout(text.text, text.supportRichText, r.width / scale, text.lineSpacing, text.alignment,
                      static_cast<int>(text.alignment) % 3, quads);
        const int column = static_cast<int>(text.alignment) % 3, row = static_cast<int>(text.alignment) / 3;
        // The point of the rectangle that matches the alignment, such as its centre for 4. Layout
        // has put the same point of the text block at its own origin, so adding the two aligns
        // them.
        const Vector2 origin{r.xMin() + r.width * 0.5f * static_cast<float>(column),
                             r.yMax() - r.height * 0.5f * static_cast<float>(row)};
        const auto at = [&](float x, float y) {
            return toWorld.MultiplyPoint3x4({origin.x + x * scale, origin.y + y * scale, 0.0f});
        };
        const int first = static_cast<int>(streamVertices.size());
        for (const GlyphQuad& q : quads)
            AppendQuad(at(q.min.x, q.min.y), at(q.min.x, q.max.y), at(q.max.x, q.max.y), at(q.max.x, q.min.y),
                       color, q.uvMin, q.uvMax);
        AddBatch(font, matrix, first);
    }

    // Walks the tree parent first and children in sibling order, so children and later siblings
    // paint over what came before. An inactive object hides its whole subtree, while a disabled or
    // clear graphic is skipped alone.
    void CollectInterface(Transform& node, int matrix) {
        GameObject& go = node.gameObject();
        if (!go.activeInHierarchy()) return;
        for (const auto& component : go.components()) {
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (!graphic || !graphic->enabled()) continue;
            Color color = graphic->color;
            // Group alpha multiplies the graphic's own: 0.5 in a group at 0.5 draws at 0.25.
            color.a *= CanvasGroup::CombinedAlpha(go);
            if (color.a <= 0.0f) continue;
            const Matrix4x4 toWorld = node.localToWorldMatrix();
            if (auto* image = dynamic_cast<Image*>(graphic)) {
                AppendImage(*image, toWorld, color, matrix);
            } else if (auto* raw = dynamic_cast<RawImage*>(graphic)) {
                AppendRawImage(*raw, toWorld, color, matrix);
            } else if (auto* text = dynamic_cast<UIText*>(graphic)) {
                AppendText(*text, toWorld, color, matrix);
            } else {
                continue;
            }
            ++stats.graphics;
        }
        for (int i = 0; i < node.childCount(); ++i)
            if (Transform* child = node.GetChild(i)) CollectInterface(*child, matrix);
    }

    // Gathers all canvases into one stream before drawing any of it, so a single upload serves
    // them all.
    void DrawInterface(int width, int height) {
        roots.clear();
        // Nested canvases are left out here because the walk from their root reaches their
        // graphics.
        for (Canvas* canvas : UISystem::Instance().canvases())
            if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) roots.push_back(canvas);
        // Lower sorting orders first, enable order among equals (an insertion sort: no buffer).
        for (size_t i = 1; i < roots.size(); ++i)
            for (size_t j = i; j > 0 && roots[j - 1]->sortingOrder > roots[j]->sortingOrder; --j)
                std::swap(roots[j - 1], roots[j]);
        streamVertices.clear();
        batches.clear();
        canvasMatrices.clear();
        const Camera* main = Camera::main();
        for (Canvas* canvas : roots) {
            const RenderMode mode = canvas->effectiveRenderMode();
            // An overlay needs no camera. Other canvases use their own or else the main one, and
            // are skipped when there is neither.
            const Camera* camera = mode == RenderMode::ScreenSpaceOverlay ? nullptr
                                   : canvas->worldCamera                  ? canvas->worldCamera.get()
                                                                          : main;
            if (mode != RenderMode::ScreenSpaceOverlay && !camera) continue;
            // Each canvas gets its own entry, even when two share a camera, so batches never join
            // across canvases.
            canvasMatrices.push_back(camera ? camera->projectionMatrix() * camera->worldToCameraMatrix()
                                            : PixelProjection(width, height));
            CollectInterface(canvas->transform(), static_cast<int>(canvasMatrices.size()) - 1);
        }
        if (batches.empty()) return;
        // The world pass may have narrowed the viewport to the camera's rectangle; the interface
        // covers the whole target.
        glViewport(0, 0, width, height);
        // Order alone decides what is on top, and scene depth can't hide the interface.
        glDisable(GL_DEPTH_TEST);
        glUseProgram(interfaceProgram);
        glUniform1i(interfaceTexture, 0);
        glActiveTexture(GL_TEXTURE0);
        UploadStream();
        // Matches no batch, so the first one sets its projection.
        int matrix = -1;
        for (const Batch& batch : batches) {
            if (batch.matrix != matrix) {
                matrix = batch.matrix;
                glUniformMatrix4fv(interfaceViewProjection, 1, GL_FALSE, canvasMatrices[matrix].m);
            }
            glBindTexture(GL_TEXTURE_2D, batch.texture);
            DrawStream(GL_TRIANGLES, batch.first, batch.count);
        }
    }
};

// Defined here, where State is a complete type, which destroying it requires.
SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() = default;

// Before Initialise has succeeded this is a shared set of defaults; afterwards it is the live
// record, reset at the start of each Draw.
const SceneRenderer::Stats& SceneRenderer::stats() const {
    static const Stats none;
    return state ? state->stats : none;
}

// Builds everything in a local state and hands it over only at the end. A failure returns false
// with the reason in `error`, frees what was made and leaves an earlier state in use.
bool SceneRenderer::Initialise(const std::string& fontPath, std::string& error) {
    auto s = std::make_unique<State>();
    // Comes before any GL object is made, as it needs only the file.
    if (!s->glyphs.Load(fontPath, error)) return false;
    s->worldProgram = Link(kWorldVertex, kWorldFragment, error);
    if (!s->worldProgram) return false;
    s->interfaceProgram = Link(kInterfaceVertex, kInterfaceFragment, error);
    if (!s->interfaceProgram) return false;
    const GLuint p = s->worldProgram;
    const auto at = [p](const char* name) { return glGetUniformLocation(p, name); };
    // Filled by position in the order of WorldUniforms. A name the linker dropped yields -1, which
    // glUniform calls ignore.
    s->world = {at("uModel"),          at("uViewProjection"),
                at("uNormalMatrix"),   at("uColor"),
                at("uTexture"),        at("uLit"),
                at("uAmbientMode"),    at("uAmbientSky"),
                at("uAmbientEquator"), at("uAmbientGround"),
                at("uSunDirection"),   at("uSunColor"),
                at("uCameraPosition"), at("uFogMode"),
                at("uFogColor"),       at("uFog")};
    s->interfaceViewProjection = glGetUniformLocation(s->interfaceProgram, "uViewProjection");
    s->interfaceTexture = glGetUniformLocation(s->interfaceProgram, "uTexture");

    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &s->white);
    glBindTexture(GL_TEXTURE_2D, s->white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    // GL's default minifying filter expects mipmaps, which this texture doesn't have.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The font atlas as white with the glyphs' coverage for alpha, so text tints like any texture.
    std::vector<uint8_t> rgba(s->glyphs.pixels().size() * 4, 255);
    // Each texel owns four bytes and only the last is replaced: texel 2 has its alpha at byte 11.
    for (size_t i = 0; i < s->glyphs.pixels().size(); ++i) rgba[i * 4 + 3] = s->glyphs.pixels()[i];
    glGenTextures(1, &s->font);
    glBindTexture(GL_TEXTURE_2D, s->font);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GlyphAtlas::kAtlasSize, GlyphAtlas::kAtlasSize, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &s->streamVao);
    glGenBuffers(1, &s->streamVbo);
    // Both must be bound before DescribeVertex. The stream has no index buffer, so its quads
    // repeat their shared corners.
    glBindVertexArray(s->streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, s->streamVbo);
    DescribeVertex();
    glBindVertexArray(0);
    state = std::move(s);
    return true;
}

// Does nothing before a successful Initialise or for an empty target, which also keeps
// PixelProjection from dividing by zero.
void SceneRenderer::Draw(int width, int height) {
    if (!state || width <= 0 || height <= 0) return;
    State& s = *state;
    s.stats = {};
    s.Collect();
    // Mirrored transforms and camera-facing ribbons can wind either way, so both sides of a
    // triangle are drawn.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends by source alpha, while alpha itself accumulates: over a target alpha of 1, a
    // source of 0.5 gives 0.5 + 1 * 0.5 = 1, so the frame stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, width, height);
    if (const Camera* camera = Camera::main()) {
        s.DrawWorld(*camera, width, height);
    } else {
        // Without a main camera nothing else clears the frame. The interface is still drawn, as
        // overlay canvases need no camera.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    s.DrawInterface(width, height);
    glBindVertexArray(0);
}

// Reads from the framebuffer bound at the call, so it belongs after Draw. Rows come bottom first:
// pixel (x, y) starts at byte (y * width + x) * 4, with y counted from the bottom.
void SceneRenderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) {
    rgba.resize(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

}  // namespace Engine::Gles
