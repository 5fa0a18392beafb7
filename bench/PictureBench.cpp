// What loading the ten sprite pictures for a scale costs (a show's start, or a move to a monitor
// of another DPI): the scale in hundredths is the argument. The show's first frame needs eight of
// them; the dash fish's two follow after it.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "forms/Assets.h"
#include "forms/PreparedPicture.h"
#include "forms/ScaledPicture.h"

namespace {

const char* const kSprites[] = {"ImgFish1",  "ImgFish2",  "ImgFish3",  "ImgFish4",  "ImgFish5",
                                "ImgCloud1", "ImgCloud2", "ImgCloud3", "ImgCloud4", "ImgCloud5"};

// The decoder alone: every stored picture of one factor (2 or 3), to its pixels, as a scale in
// between reads them before resampling.
void BM_DecodeStoredPictures(benchmark::State& state) {
    const std::string suffix = "@" + std::to_string(state.range(0)) + "x";
    for (auto _ : state)
        for (const char* name : kSprites)
            benchmark::DoNotOptimize(zerpo::DecodePreparedRgba(zerpo::AssetBytes(name + suffix)));
}

void BM_PicturesForScale(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0)) / 100.0;
    for (auto _ : state)
        for (const char* name : kSprites)
            benchmark::DoNotOptimize(zerpo::PictureForScale(name, scale));
}

// The eight a show makes before its first frame: all but the dash fish.
void BM_FirstFramePictures(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0)) / 100.0;
    for (auto _ : state)
        for (const char* name : kSprites)
            if (std::string_view(name) != "ImgFish4" && std::string_view(name) != "ImgFish5")
                benchmark::DoNotOptimize(zerpo::PictureForScale(name, scale));
}

}  // namespace

BENCHMARK(BM_FirstFramePictures)->Arg(100)->Arg(150)->Arg(200)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeStoredPictures)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PicturesForScale)->Arg(100)->Arg(125)->Arg(150)->Arg(200)->Arg(250)->Arg(300)->Arg(400)
    ->Unit(benchmark::kMillisecond);
