// What it costs to follow the alpha of pictures as they are put into a 2048x2048 atlas page: per
// picture, the scan of its uploaded texels and the page's table summed again.
//
//   coverage/page_paint/N   N x N pictures (padded to whole cells), packed row by row from the top
//                           left of an empty page until it is full, the page looked up after each
//                           (as if each were drawn before the next is put); per_picture, the time of one
//   coverage/whole/N        a picture of N x N texels described at once, for comparison
#include "platform/render/alpha_coverage.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using platform::AlphaCoverage;

constexpr int kPage = 2048;

// A disc in a clear square, 4 bytes a texel, alpha last.
std::vector<std::uint8_t> Disc(int size) {
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(size) * size * 4, 0);
    const float r = static_cast<float>(size) * 0.4f, c = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - c, dy = static_cast<float>(y) + 0.5f - c;
            texels[(static_cast<std::size_t>(y) * size + x) * 4 + 3] = dx * dx + dy * dy < r * r ? 255 : 0;
        }
    return texels;
}

void BM_PagePaint(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const std::vector<std::uint8_t> picture = Disc(size);
    const int perRow = kPage / size;
    std::int64_t pictures = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AlphaCoverage page = AlphaCoverage::Unknown(kPage, kPage);
        state.ResumeTiming();
        for (int row = 0; row < perRow; ++row)
            for (int column = 0; column < perRow; ++column) {
                page.Paint(picture.data() + 3, column * size, row * size, size, size, 4, size * 4);
                benchmark::DoNotOptimize(page.Of(0, 0, kPage, kPage));
            }
        pictures += static_cast<std::int64_t>(perRow) * perRow;
    }
    state.counters["per_picture"] =
        benchmark::Counter(static_cast<double>(pictures), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Whole(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const std::vector<std::uint8_t> picture = Disc(size);
    for (auto _ : state) {
        AlphaCoverage coverage(picture.data() + 3, size, size, 4, size * 4);
        benchmark::DoNotOptimize(coverage.Of(0, 0, size, size));
    }
}

BENCHMARK(BM_PagePaint)->Name("coverage/page_paint")->Arg(64)->Arg(112)->Arg(264)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Whole)->Name("coverage/whole")->Arg(112)->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace
