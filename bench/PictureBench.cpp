// What loading the ten sprite pictures for a scale costs (a show's start, or a move to a monitor
// of another DPI): the scale in hundredths is the argument.
#include <benchmark/benchmark.h>

#include "forms/ScaledPicture.h"

namespace {

void BM_PicturesForScale(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0)) / 100.0;
    for (auto _ : state)
        for (const char* name : {"ImgFish1", "ImgFish2", "ImgFish3", "ImgFish4", "ImgFish5", "ImgCloud1", "ImgCloud2",
                                 "ImgCloud3", "ImgCloud4", "ImgCloud5"})
            benchmark::DoNotOptimize(zerpo::PictureForScale(name, scale));
}

}  // namespace

BENCHMARK(BM_PicturesForScale)->Arg(100)->Arg(125)->Arg(150)->Arg(200)->Arg(250)->Arg(300)->Arg(400)
    ->Unit(benchmark::kMillisecond);
