// What composing costs: one typical tick's changes versus a whole frame, at the scene sizes given.
#include <benchmark/benchmark.h>

#include "Unit1.h"

namespace {

using zerpo::TForm1;

std::unique_ptr<TForm1> MakeScene(std::int32_t width, std::int32_t height) {
    auto scene = std::make_unique<TForm1>(zerpo::SceneEnvironment{[] { return zerpo::UtcTimeOfDay{}; }, {}});
    zerpo::Form1 = scene.get();
    scene->FormCreate(scene.get());
    scene->SetSize(width, height);
    scene->CloseOnInput = true;
    scene->ComposeFrame();
    return scene;
}

// A tick moves every swimmer and cloud; composing then redraws only their old and new boxes.
void BM_ComposeTick(benchmark::State& state) {
    auto scene = MakeScene(static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        scene->Timer1Timer(nullptr);
        state.ResumeTiming();
        benchmark::DoNotOptimize(scene->ComposeFrame());
    }
}

void BM_ComposeFull(benchmark::State& state) {
    auto scene = MakeScene(static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)));
    for (auto _ : state) {
        scene->Sprites().Dirty().MarkAll();
        benchmark::DoNotOptimize(scene->ComposeFrame());
    }
}

}  // namespace

BENCHMARK(BM_ComposeTick)->Args({1920, 1080})->Args({3840, 2160});
BENCHMARK(BM_ComposeFull)->Args({1920, 1080})->Args({3840, 2160});
