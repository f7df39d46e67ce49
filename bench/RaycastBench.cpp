// Ray casts against a model of 5,000 mesh colliders of about 2,000
// triangles each (100 distinct bumpy ellipsoid meshes, shared), packed into
// a body-sized volume so that colliders overlap along every ray.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/scene/MeshCollider.h"
#include "engine/scene/Physics.h"
#include "support/ConsoleCapture.h"
#include "support/TempDir.h"

namespace {

using engine::Vector3;

// A closed ellipsoid-like mesh of rings x segments quads (2 triangles each),
// its radius bent by a few random waves, front faces outwards.
std::shared_ptr<engine::Mesh> BumpyMesh(std::mt19937& random, int rings, int segments) {
  std::uniform_real_distribution<float> phase(0.0f, 6.28f), amount(0.0f, 0.15f);
  float p1 = phase(random), p2 = phase(random), a1 = amount(random), a2 = amount(random);
  std::vector<Vector3> vertices;
  for (int r = 0; r <= rings; ++r) {
    float polar = (static_cast<float>(r) / static_cast<float>(rings) - 0.5f) * engine::Mathf::PI;
    for (int s = 0; s <= segments; ++s) {
      float angle = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * engine::Mathf::PI;
      float radius = 0.5f * (1.0f + a1 * std::sin(3 * angle + p1) * std::cos(polar) + a2 * std::sin(5 * polar + p2));
      vertices.emplace_back(std::cos(polar) * std::cos(angle) * radius, std::sin(polar) * radius,
                            std::cos(polar) * std::sin(angle) * radius);
    }
  }
  std::vector<int> triangles;
  int stride = segments + 1;
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      int lower = r * stride + s, upper = lower + stride;
      triangles.insert(triangles.end(), {lower, upper, upper + 1, lower, upper + 1, lower + 1});
    }
  }
  auto mesh = std::make_shared<engine::Mesh>("bumpy");
  mesh->SetVertices(std::move(vertices));
  mesh->SetTriangles(std::move(triangles));
  return mesh;
}

struct Model {
  velmora::testing::ConsoleCapture console;
  velmora::testing::TempDir dir{"velmora-bench"};
  std::unique_ptr<engine::Runtime> runtime;
  std::vector<engine::Ray> rays;
  int triangles = 0;

  Model() {
    engine::RuntimeOptions options;
    options.persistentDataPath = dir.Path();
    runtime = std::make_unique<engine::Runtime>(options);
    std::mt19937 random(42);
    std::vector<std::shared_ptr<engine::Mesh>> meshes;
    for (int i = 0; i < 100; ++i) meshes.push_back(BumpyMesh(random, 32, 32));  // 2,048 triangles
    std::uniform_real_distribution<float> x(-0.3f, 0.3f), y(0.0f, 1.8f), z(-0.15f, 0.15f), size(0.06f, 0.2f),
        angle(0.0f, 360.0f);
    auto root = engine::GameObject::Create("model");
    for (int i = 0; i < 5000; ++i) {
      auto part = engine::GameObject::Create("structure");
      auto& t = part->transform();
      t.SetParent(&root->transform(), false);
      t.SetLocalPosition({x(random), y(random), z(random)});
      t.SetLocalRotation(engine::Quaternion::Euler(angle(random), angle(random), angle(random)));
      t.SetLocalScale({size(random), size(random), size(random)});
      const auto& mesh = meshes[static_cast<std::size_t>(i) % meshes.size()];
      part->AddComponent<engine::MeshCollider>()->SetSharedMesh(mesh);
      triangles += mesh->TriangleCount();
    }
    // Picks from the front: rays from a camera 3 m in front of the model.
    std::uniform_real_distribution<float> px(-0.35f, 0.35f), py(-0.05f, 1.85f);
    for (int i = 0; i < 1024; ++i) {
      rays.emplace_back(Vector3(0, 0.9f, 3.0f), Vector3(px(random), py(random), 0.0f) - Vector3(0, 0.9f, 3.0f));
    }
    engine::Physics::Raycast(rays[0]);  // builds the trees outside the timing
  }
};

Model& TheModel() {
  static Model model;
  return model;
}

// Every ray once, outside the timing: how many hits in all and which nearest
// ones, so that a faster walk can be checked for the same answers.
void CountAnswers(benchmark::State& state, Model& model) {
  double all = 0, nearest = 0;
  for (const auto& ray : model.rays) {
    all += static_cast<double>(engine::Physics::RaycastAll(ray).size());
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(ray, hit)) nearest += hit.triangleIndex + static_cast<double>(hit.distance);
  }
  state.counters["all_hits_1024_rays"] = all;
  state.counters["nearest_checksum"] = nearest;
}

void BM_RaycastNearest5000MeshColliders(benchmark::State& state) {
  auto& model = TheModel();
  CountAnswers(state, model);
  std::size_t i = 0, hits = 0;
  bench::AllocationsPerIteration allocations(state);
  for (auto _ : state) {
    engine::RaycastHit hit;
    hits += engine::Physics::Raycast(model.rays[i++ % model.rays.size()], hit) ? 1 : 0;
    benchmark::DoNotOptimize(hit.distance);
  }
  state.counters["colliders"] = 5000;
  state.counters["triangles"] = model.triangles;
  state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(std::max<std::size_t>(1, i));
}
BENCHMARK(BM_RaycastNearest5000MeshColliders)->Unit(benchmark::kMicrosecond);

void BM_RaycastAll5000MeshColliders(benchmark::State& state) {
  auto& model = TheModel();
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    auto all = engine::Physics::RaycastAll(model.rays[i++ % model.rays.size()]);
    hits += all.size();
  }
  state.counters["hits_per_ray"] = static_cast<double>(hits) / static_cast<double>(std::max<std::size_t>(1, i));
}
BENCHMARK(BM_RaycastAll5000MeshColliders)->Unit(benchmark::kMicrosecond);

// Moving the whole model (its root) makes the next cast refit every box.
void BM_RaycastAfterModelMoved(benchmark::State& state) {
  auto& model = TheModel();
  auto root = engine::GameObject::Find("model");
  float offset = 0.0f;
  std::size_t i = 0;
  bench::AllocationsPerIteration allocations(state);
  for (auto _ : state) {
    offset = offset > 0.0f ? 0.0f : 0.001f;
    root->transform().SetPosition({offset, 0, 0});
    benchmark::DoNotOptimize(engine::Physics::Raycast(model.rays[i++ % model.rays.size()]));
  }
}
BENCHMARK(BM_RaycastAfterModelMoved)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
