// What composing costs: one typical tick's changes versus a whole frame, at the device sizes and
// scales (in hundredths) given.
#include <benchmark/benchmark.h>

#include "Unit1.h"

namespace {

using zerpo::TForm1;

struct Bench {
    std::unique_ptr<TForm1> scene;
    zerpo::FrameStore frame;  // stands for the window's surface
};

Bench MakeScene(const benchmark::State& state) {
    Bench b;
    b.scene = std::make_unique<TForm1>(zerpo::SceneEnvironment{[] { return zerpo::UtcTimeOfDay{}; }, {}});
    zerpo::Form1 = b.scene.get();
    b.scene->SetScale(static_cast<double>(state.range(2)) / 100.0);
    b.scene->FormCreate(b.scene.get());
    b.scene->SetDeviceSize(static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)));
    b.scene->CloseOnInput = true;
    b.scene->ComposeInto(b.frame);
    return b;
}

// A tick moves every swimmer and cloud; composing then redraws only their old and new boxes.
void BM_ComposeTick(benchmark::State& state) {
    Bench b = MakeScene(state);
    for (auto _ : state) {
        state.PauseTiming();
        b.scene->Timer1Timer(nullptr);
        state.ResumeTiming();
        benchmark::DoNotOptimize(b.scene->ComposeInto(b.frame));
    }
}

void BM_ComposeFull(benchmark::State& state) {
    Bench b = MakeScene(state);
    for (auto _ : state) {
        b.scene->Sprites().Dirty().MarkAll();
        benchmark::DoNotOptimize(b.scene->ComposeInto(b.frame));
    }
}

}  // namespace

BENCHMARK(BM_ComposeTick)
    ->Args({1920, 1080, 100})
    ->Args({3840, 2160, 100})
    ->Args({3840, 2160, 200})
    ->Args({2880, 1620, 150});
BENCHMARK(BM_ComposeFull)->Args({1920, 1080, 100})->Args({3840, 2160, 100})->Args({3840, 2160, 200});
