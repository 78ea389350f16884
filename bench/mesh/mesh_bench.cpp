// Reading model files: a 128 x 128 grid of quads (32768 triangles) written with texture points
// and normals, and the same grid without normals, whose faces get flat ones.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/mesh/mesh.h"

namespace {

// Writes the whole vertex block before any face, with one "v" and one "vt" per grid point, so a
// single number serves as both position and texture index.
std::string grid(int n, bool normals) {
  std::string s;
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x) {
      s += "v " + std::to_string(x * 0.25f) + " " + std::to_string((x * z % 7) * 0.01f) + " " +
           std::to_string(z * 0.25f) + "\n";
      s += "vt " + std::to_string(static_cast<float>(x) / n) + " " +
           std::to_string(static_cast<float>(z) / n) + "\n";
    }
  if (normals) s += "vn 0 1 0\n";
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      // Indices count from 1 and each row holds n + 1 points: with n = 128, the quad at x = 0, z =
      // 1 has corners 130, 131, 260 and 259.
      const int a = z * (n + 1) + x + 1, b = a + 1, c = a + n + 2, d = a + n + 1;
      s += "f";
      for (int i : {a, b, c, d})
        s += " " + std::to_string(i) + "/" + std::to_string(i) + (normals ? "/1" : "");
      s += "\n";
    }
  return s;
}

void read(benchmark::State& state, bool normals) {
  // Built before the loop, so only the parsing is timed.
  const std::string text = grid(128, normals);
  std::size_t triangles = 0;
  for (auto _ : state) {
    std::string error;
    auto m = engine::mesh::parseObj(text, error);
    if (!m) {
      state.SkipWithError(error.c_str());
      return;
    }
    // Each quad becomes two triangles, so 128 * 128 quads give 32768.
    triangles = m->indices.size() / 3;
    benchmark::DoNotOptimize(m->vertices.data());
  }
  state.counters["triangles"] = static_cast<double>(triangles);
  // Every pass reads the whole text, so the total is passes times its length.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void ReadObjGridWithNormals(benchmark::State& state) { read(state, true); }
void ReadObjGridFlat(benchmark::State& state) { read(state, false); }

}  // namespace

BENCHMARK(ReadObjGridWithNormals)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadObjGridFlat)->Unit(benchmark::kMillisecond);
