/*
 * Maps each terrain kind to an opaque vertex colour with at most one of red, green and blue set.
 */
#include "Game/World/Terrain.h"

Engine::Color Terrain::RetrieveVertexColor(Type type) {
    switch (type) {
        case Type::Field:
            return {0.f, 0.f, 0.f, 1.f};
        case Type::Grassland:
            return {0.f, 1.f, 0.f, 1.f};
        case Type::Mountains:
            return {1.f, 0.f, 0.f, 1.f};
        default:
            return {0.f, 0.f, 1.f, 1.f};
    }
}
