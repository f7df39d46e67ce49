// Downloaded models (.glb or .gltf bytes), read with mesh colliders as the
// content system reads them.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzEngine.h"
#include "engine/scene/GltfLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& engine = velmora::fuzz::FuzzEngine::Get();
  engine::GltfLoadOptions options;
  options.addMeshColliders = true;
  engine::GltfLoader::LoadFromMemory(std::span(data, size), "fuzz", options);
  engine.Clear();
  return 0;
}
