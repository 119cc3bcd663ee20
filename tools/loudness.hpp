// Loudness measurement shared by the synthesiser and audio_check: K-weighted, gated
// integrated loudness in LUFS after ITU-R BS.1770 (400 ms blocks, 75 % overlap, absolute
// gate -70 LUFS, relative gate -10 LU). Good enough to level the game's music and effects.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace loudness {

struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0, z2 = 0;
  double Run(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The two K-weighting stages (high shelf, then high pass) for any sample rate.
inline void KWeighting(double rate, Biquad& shelf, Biquad& hp) {
  const double pi = 3.14159265358979323846;
  {
    const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(pi * f0 / rate);
    const double vh = std::pow(10.0, gain / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    shelf = {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
             2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  }
  {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(pi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    hp = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  }
}

// Integrated loudness of interleaved samples. Sounds shorter than one block are measured
// as a single block over their whole length.
inline double IntegratedLufs(const std::vector<float>& interleaved, int channels, double rate) {
  const size_t frames = interleaved.size() / channels;
  if (frames == 0) return -INFINITY;
  std::vector<double> power(frames, 0.0);  // K-weighted power summed over channels
  for (int c = 0; c < channels; ++c) {
    Biquad shelf{}, hp{};
    KWeighting(rate, shelf, hp);
    for (size_t i = 0; i < frames; ++i) {
      const double y = hp.Run(shelf.Run(interleaved[i * channels + c]));
      power[i] += y * y;
    }
  }
  const size_t block = static_cast<size_t>(0.4 * rate);
  const size_t hop = block / 4;
  std::vector<double> blocks;
  if (frames < block) {
    double sum = 0;
    for (double p : power) sum += p;
    blocks.push_back(sum / frames);
  } else {
    std::vector<double> prefix(frames + 1, 0.0);
    for (size_t i = 0; i < frames; ++i) prefix[i + 1] = prefix[i] + power[i];
    for (size_t s = 0; s + block <= frames; s += hop) blocks.push_back((prefix[s + block] - prefix[s]) / block);
  }
  auto lufs = [](double z) { return -0.691 + 10.0 * std::log10(z); };
  double sum = 0;
  size_t n = 0;
  for (double z : blocks)
    if (z > 0 && lufs(z) > -70.0) sum += z, ++n;
  if (n == 0) return -INFINITY;
  const double relative = lufs(sum / n) - 10.0;
  sum = 0;
  n = 0;
  for (double z : blocks)
    if (z > 0 && lufs(z) > -70.0 && lufs(z) > relative) sum += z, ++n;
  return n ? lufs(sum / n) : -INFINITY;
}

}  // namespace loudness
