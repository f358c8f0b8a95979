// The engine test fixture lives in this folder.
namespace Engine::Testing {
int TestingAnchor = 0;
}
