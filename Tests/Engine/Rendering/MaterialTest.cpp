/*
 * Checks how materials take properties from their shaders, how long registered shaders and global
 * values last, and when a renderer gets a material of its own. Shaders and globals live in static
 * state that Application::Reset clears, while a renderer's copy lives as long as the renderer. The
 * order of calls matters in the copy test: until material() is called, both renderers share one
 * object.
 */
#include <gtest/gtest.h>

#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/Shader.h"
#include "Engine/Rendering/Texture2D.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

class MaterialTest : public World {};

TEST_F(MaterialTest, PropertiesExistWhenTheShaderDeclaresThem) {
    Shader* colored = Shader::Find("Hidden/Internal-Colored");
    ASSERT_NE(colored, nullptr);
    EXPECT_EQ(Shader::Find("Missing/Shader"), nullptr);
    Material material(colored);
    EXPECT_TRUE(material.HasProperty("_Color"));
    EXPECT_FALSE(material.HasProperty("_MainTex"));
    EXPECT_EQ(material.color(), Color::white());

    material.SetColor("_Tint", Color::red());  // kept, but not a property of this shader
    EXPECT_FALSE(material.HasProperty("_Tint"));
    material.SetFloat("_ZWrite", 0.0f);
    material.SetInt("_Cull", 2);
    // A value set on the material reads back through the same property name.
    EXPECT_EQ(material.GetInt("_Cull"), 2);
    Texture2D texture(2, 2);
    Material lit(Shader::Find("Standard"));
    lit.SetMainTexture(&texture);
    EXPECT_EQ(lit.GetTexture("_MainTex"), &texture);
}

TEST_F(MaterialTest, ProjectShadersAndGlobalsLastUntilReset) {
    Shader& terrain = Shader::Register("Vandrel/Terrain", {"_Color", "_BiomeColor"});
    EXPECT_EQ(Shader::Find("Vandrel/Terrain"), &terrain);
    EXPECT_TRUE(Material(&terrain).HasProperty("_BiomeColor"));
    Shader::SetGlobalColor("_GrassColor", Color::green());
    Shader::SetGlobalFloat("_WindStrength", 0.4f);
    EXPECT_EQ(Shader::GetGlobalColor("_GrassColor"), Color::green());
    // The same name gives the same id on repeated calls, and different names give different ids.
    EXPECT_EQ(Shader::PropertyToID("_GrassColor"), Shader::PropertyToID("_GrassColor"));
    EXPECT_NE(Shader::PropertyToID("_GrassColor"), Shader::PropertyToID("_WindStrength"));

    // Reset forgets the registered shader but keeps the built-in one. A global that is no longer
    // set reads as clear or 0, not as an error.
    Application::Reset();
    EXPECT_EQ(Shader::Find("Vandrel/Terrain"), nullptr);
    EXPECT_NE(Shader::Find("Standard"), nullptr);
    EXPECT_EQ(Shader::GetGlobalColor("_GrassColor"), Color::clear());
    EXPECT_EQ(Shader::GetGlobalFloat("_WindStrength"), 0.0f);
}

TEST_F(MaterialTest, RendererMaterialIsAnOwnCopyOfTheSharedOne) {
    Material shared(Shader::Find("Standard"));
    shared.SetName("Grass");
    shared.SetColor(Color::green());
    MeshRenderer& a = Make("A").AddComponent<MeshRenderer>();
    MeshRenderer& b = Make("B").AddComponent<MeshRenderer>();
    a.SetSharedMaterial(&shared);
    b.SetSharedMaterial(&shared);

    // The first call copies the shared material and puts the copy in this renderer's slot, so
    // sharedMaterial() returns it too. Later calls return that same copy.
    Material* own = a.material();
    ASSERT_NE(own, &shared);
    EXPECT_EQ(own->name(), "Grass (Instance)");
    EXPECT_EQ(a.material(), own);
    EXPECT_EQ(a.sharedMaterial(), own);
    own->SetColor(Color::red());
    // Painting the copy red must not reach the original, which the other renderer still uses.
    EXPECT_EQ(shared.color(), Color::green());
    EXPECT_EQ(b.sharedMaterial(), &shared);

    // The Ref can still be asked about the material after it is destroyed; the raw pointer must
    // not be used by then.
    Ref<Material> watch(own);
    Destroy(&a.gameObject());
    Step();
    EXPECT_TRUE(watch.IsDestroyed());  // the copy goes with its renderer
}

}  // namespace
}  // namespace Engine::Testing
