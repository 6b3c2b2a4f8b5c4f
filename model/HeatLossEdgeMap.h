#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "model/ModelForward.h"

namespace Tarvex::mesh {
class MeshEdge;
}

// Per-floor map from a mesh edge's identity to the edge that holds its
// heat-loss entry list. The key is the 64-bit FNV-1a hash of the edge's
// address; the map is rebuilt with the heat-loss mesh.
using HeatLossEdgeMap = std::unordered_map<uint64_t, std::weak_ptr<Tarvex::mesh::MeshEdge>>;

// 64-bit FNV-1a over the bytes of the address.
uint64_t HeatLossEdgeKey(const void* edge);
