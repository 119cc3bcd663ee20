// audio_check: measures sound files through libsndfile.
//
//   audio_check [--effect] FILE... [--loop FILE...]
//
// For every file: length, peak in dBFS and integrated loudness (LUFS, see loudness.hpp).
// For a loop it also prints the step across the loop point, |first - last| per channel,
// beside the typical step between neighbouring samples (mean and 99th percentile of
// |x[i+1] - x[i]| over the file, mean and largest within 2048 samples of the loop point),
// and the second difference across the loop point beside the largest one near it. A click
// shows as a loop step or kink far above anything near it.
// Requirements checked (exit status 1 if one fails): peak under 0 dBFS for all; effects
// shorter than 0.6 s; loops at least 30 s long whose step across the loop point is within
// the largest step near it, and whose second difference there is within twice the largest
// one near it (room for the lossy coding at the file's two ends).

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "loudness.hpp"

namespace {

enum class Kind { Any, Effect, Loop };

bool Check(const std::string& path, Kind kind) {
  SF_INFO info{};
  SNDFILE* sf = sf_open(path.c_str(), SFM_READ, &info);
  if (!sf) {
    std::printf("FAIL %s: %s\n", path.c_str(), sf_strerror(nullptr));
    return false;
  }
  const int ch = info.channels;
  std::vector<float> data(static_cast<size_t>(info.frames) * ch);
  const sf_count_t got = sf_readf_float(sf, data.data(), info.frames);
  sf_close(sf);
  data.resize(static_cast<size_t>(got) * ch);
  const size_t frames = static_cast<size_t>(got);
  const double seconds = static_cast<double>(frames) / info.samplerate;

  double peak = 0;
  for (float s : data) peak = std::max(peak, static_cast<double>(std::fabs(s)));
  const double peak_db = peak > 0 ? 20 * std::log10(peak) : -INFINITY;
  const double lufs = loudness::IntegratedLufs(data, ch, info.samplerate);

  auto name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
  std::printf("%-14s %8.3f s  %zu frames  %d ch  %d Hz  peak %6.2f dBFS  loudness %6.1f LUFS\n", name.c_str(),
              seconds, frames, ch, info.samplerate, peak_db, lufs);
  bool ok = true;
  auto fail = [&](const char* why) {
    std::printf("  FAIL %s\n", why);
    ok = false;
  };
  if (frames < 2) fail("no audio");
  if (peak_db >= 0.0) fail("peak at or above 0 dBFS");
  if (kind == Kind::Effect && seconds >= 0.6) fail("effect not shorter than 0.6 s");
  if (kind == Kind::Loop && frames >= 2) {
    if (seconds < 30.0) fail("loop shorter than 30 s");
    for (int c = 0; c < ch; ++c) {
      std::vector<double> steps;
      steps.reserve(frames);
      double sum = 0;
      for (size_t i = 0; i + 1 < frames; ++i) {
        const double d = std::fabs(data[(i + 1) * ch + c] - data[i * ch + c]);
        steps.push_back(d);
        sum += d;
      }
      const double mean = sum / steps.size();
      std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
      const double p99 = steps[steps.size() * 99 / 100];
      const double jump = std::fabs(data[c] - data[(frames - 1) * ch + c]);
      // Around the loop point: the largest step and second difference within 2048 samples
      // either side of it. Across a seamless loop both stay within what the music does
      // there; a cut shows up as a step or a kink that nothing nearby comes close to.
      auto x = [&](long i) { return static_cast<double>(data[((i % static_cast<long>(frames)) + frames) % frames * ch + c]); };
      const long n = static_cast<long>(frames), w = std::min<long>(2048, n / 4);
      double local_step = 0, local_kink = 0, local_mean = 0;
      for (long i = -w; i < w; ++i) {
        if (i == -1) continue;  // the loop step itself, i.e. x[n-1] -> x[0]
        local_step = std::max(local_step, std::fabs(x(i + 1) - x(i)));
        local_mean += std::fabs(x(i + 1) - x(i));
        if (i != -2 && i != 0) local_kink = std::max(local_kink, std::fabs(x(i + 1) - 2 * x(i) + x(i - 1)));
      }
      local_mean /= 2.0 * w - 1;
      const double kink = std::max(std::fabs(x(0) - 2 * x(-1) + x(-2)), std::fabs(x(1) - 2 * x(0) + x(-1)));
      std::printf("  ch%d loop step |first-last| %.5f   typical step: mean %.5f p99 %.5f, near the loop mean %.5f max %.5f"
                  "   second difference at the loop %.5f (max near it %.5f)\n",
                  c, jump, mean, p99, local_mean, local_step, kink, local_kink);
      if (jump > local_step || kink > 2 * local_kink) fail("discontinuity at the loop point (a click)");
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  Kind kind = Kind::Any;
  int failed = 0, passed = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--effect") kind = Kind::Effect;
    else if (a == "--loop") kind = Kind::Loop;
    else if (a == "--any") kind = Kind::Any;
    else (Check(a, kind) ? passed : failed)++;
  }
  if (passed + failed == 0) {
    std::fprintf(stderr, "usage: audio_check [--effect] FILE... [--loop FILE...]\n");
    return 2;
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed ? 1 : 0;
}
