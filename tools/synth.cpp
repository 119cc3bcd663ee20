// swerve_synth: makes every sound and piece of music of the game from code.
//
//   swerve_synth [output_dir]      (default: assets/sounds)
//
// Writes Ogg Vorbis at 44100 Hz through libsndfile: the effects hit.ogg, dead.ogg and
// click.ogg (mono, well under 0.6 s) and three stereo music loops, home_bgm.ogg (calm),
// stage_bgm.ogg (driving) and nyan_bgm.ogg (bright chiptune, the only one with square
// waves). Each loop is exactly bars * beats_per_bar * samples_per_beat long; it is rendered
// over two passes and the second is kept, so note releases and reverb that run past the
// end are already there at the start, and the loop wraps without a click. Music is levelled
// to about -14 LUFS, effects sit above it. Noise comes from a fixed-seed PRNG and the Ogg
// stream serial number is fixed, so the same build writes the same bytes every time.

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "loudness.hpp"

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

// xorshift32 with a fixed seed: the same noise every run.
struct Rng {
  uint32_t s;
  explicit Rng(uint32_t seed) : s(seed) {}
  double Next() {  // -1..1
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return (s / 4294967295.0) * 2.0 - 1.0;
  }
};

// Chamberlin state-variable filter.
struct Svf {
  double f, q, low = 0, band = 0;
  Svf(double cutoff, double resonance) : f(2.0 * std::sin(kPi * cutoff / kRate)), q(1.0 / resonance) {}
  void Run(double x, double& lp, double& bp, double& hp) {
    low += f * band;
    hp = x - low - q * band;
    band += f * hp;
    lp = low;
    bp = band;
  }
};

struct Stereo {
  std::vector<float> l, r;
  explicit Stereo(size_t n) : l(n, 0.0f), r(n, 0.0f) {}
  size_t size() const { return l.size(); }
  void Add(size_t i, double v, double pan) {  // pan -1..1, equal power
    if (i >= l.size()) return;
    const double a = (pan + 1.0) * kPi / 4.0;
    l[i] += static_cast<float>(v * std::cos(a));
    r[i] += static_cast<float>(v * std::sin(a));
  }
};

// ---------------------------------------------------------------- instruments
enum class Inst { Pad, Pluck, Bass, Lead, Kick, Snare, Hat, ChipLead, ChipArp, ChipBass, ChipKick, ChipSnare, ChipHat };

struct Note {
  Inst inst;
  double beat;  // start, in beats
  double dur;   // length, in beats
  double pitch; // MIDI note
  double vel;   // 0..1
  double pan;   // -1..1
};

// Attack/release envelope with a smooth (raised cosine) attack and an exponential-ish release.
double Env(double t, double held, double attack, double release) {
  if (t < 0) return 0;
  double a = t < attack ? 0.5 - 0.5 * std::cos(kPi * t / attack) : 1.0;
  if (t > held) {
    const double k = (t - held) / release;
    if (k >= 1) return 0;
    a *= (1 - k) * (1 - k);
  }
  return a;
}

// Band-limited pulse using polyBLEP (chip instruments only).
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double Pulse(double phase, double dt, double duty) {
  double v = phase < duty ? 1.0 : -1.0;
  v += PolyBlep(phase, dt);
  double p2 = phase - duty;
  if (p2 < 0) p2 += 1.0;
  v -= PolyBlep(p2, dt);
  return v;
}

// Renders one note into the buffer at sample offset `start`.
void RenderNote(Stereo& out, const Note& n, size_t start, double spb, Rng& rng) {
  const double held = n.dur * spb / kRate;  // seconds the note is held
  const double f = MidiHz(n.pitch);
  double tail = 0.2;
  switch (n.inst) {
    case Inst::Pad: tail = 1.6; break;
    case Inst::Pluck: tail = 1.2; break;
    case Inst::Lead: tail = 0.35; break;
    case Inst::Kick: tail = 0.4; break;
    case Inst::Snare: tail = 0.3; break;
    case Inst::Hat: tail = 0.08; break;
    default: tail = 0.06; break;
  }
  const size_t len = static_cast<size_t>((held + tail) * kRate);
  double phase = 0, phase2 = 0;
  Svf bp(n.inst == Inst::Snare ? 1800.0 : 7000.0, n.inst == Inst::Snare ? 0.9 : 0.7);
  double hold_noise = 0;
  for (size_t i = 0; i < len; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0;
    switch (n.inst) {
      case Inst::Pad: {
        // three softly detuned rounded tones, slow swell
        for (int k = -1; k <= 1; ++k) {
          const double fk = f * std::pow(2.0, k * 7.0 / 1200.0);
          const double p = kTwoPi * fk * t + k * 1.3;
          v += std::sin(p) + 0.28 * std::sin(2 * p) + 0.07 * std::sin(3 * p);
        }
        v *= 0.33 * Env(t, held, 0.7, 1.5);
        break;
      }
      case Inst::Pluck: {
        // warm FM bell: the brightness fades quickly, the tone lingers
        const double p = kTwoPi * f * t;
        const double index = 1.2 * std::exp(-t / 0.12);
        v = std::sin(p + index * std::sin(2 * p)) * std::exp(-t / 0.45) * Env(t, held, 0.004, 0.5);
        break;
      }
      case Inst::Bass: {
        const double p = kTwoPi * f * t;
        v = std::sin(p) + 0.3 * std::sin(2 * p) + 0.08 * std::sin(3 * p);
        v = std::tanh(1.3 * v) / std::tanh(1.3);
        v *= Env(t, held, 0.008, 0.08) * (0.75 + 0.25 * std::exp(-t / 0.15));
        break;
      }
      case Inst::Lead: {
        const double vib = 1.0 + 0.004 * std::sin(kTwoPi * 5.2 * t) * std::min(1.0, t / 0.3);
        phase += kTwoPi * f * vib / kRate;
        v = std::sin(phase + 0.5 * std::sin(phase)) * Env(t, held, 0.02, 0.3);
        break;
      }
      case Inst::Kick: {
        const double fk = 46.0 + 100.0 * std::exp(-t / 0.035);
        phase += kTwoPi * fk / kRate;
        v = std::sin(phase) * std::exp(-t / 0.22) * Env(t, 10, 0.002, 0.05);
        break;
      }
      case Inst::Snare: {
        double lp, b, hp;
        bp.Run(rng.Next(), lp, b, hp);
        v = 0.9 * b * std::exp(-t / 0.07) + 0.5 * std::sin(kTwoPi * 185.0 * t) * std::exp(-t / 0.04);
        v *= Env(t, 10, 0.001, 0.05);
        break;
      }
      case Inst::Hat: {
        double lp, b, hp;
        bp.Run(rng.Next(), lp, b, hp);
        v = hp * std::exp(-t / 0.018) * Env(t, 10, 0.001, 0.02);
        break;
      }
      case Inst::ChipLead:
      case Inst::ChipArp: {
        const double dt = f / kRate;
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
        const double duty = n.inst == Inst::ChipLead ? 0.25 : 0.125;
        const double vib = n.inst == Inst::ChipLead && t > 0.15 ? 0.003 * std::sin(kTwoPi * 6.0 * t) : 0.0;
        phase2 += dt * vib;
        v = Pulse(std::fmod(phase + phase2 + 1.0, 1.0), dt, duty);
        v *= Env(t, held, 0.003, 0.03) * (0.7 + 0.3 * std::exp(-t / 0.1));
        break;
      }
      case Inst::ChipBass: {
        phase += f / kRate;
        if (phase >= 1.0) phase -= 1.0;
        v = 4.0 * std::fabs(phase - 0.5) - 1.0;  // triangle
        v *= Env(t, held, 0.003, 0.03);
        break;
      }
      case Inst::ChipKick: {
        const double fk = 50.0 + 180.0 * std::exp(-t / 0.03);
        phase += fk / kRate;
        if (phase >= 1.0) phase -= 1.0;
        v = (4.0 * std::fabs(phase - 0.5) - 1.0) * std::exp(-t / 0.09) * Env(t, 10, 0.001, 0.02);
        break;
      }
      case Inst::ChipSnare:
      case Inst::ChipHat: {
        // sample-and-hold noise, like a chip noise channel
        const int period = n.inst == Inst::ChipHat ? 2 : 5;
        if (i % period == 0) hold_noise = rng.Next();
        const double decay = n.inst == Inst::ChipHat ? 0.025 : 0.08;
        v = hold_noise * std::exp(-t / decay) * Env(t, 10, 0.001, 0.02);
        break;
      }
    }
    out.Add(start + i, v * n.vel, n.pan);
  }
}

// Small stereo reverb: four damped combs and two allpasses per side.
struct Reverb {
  struct Comb {
    std::vector<float> buf;
    size_t i = 0;
    double store = 0;
    double Run(double x, double fb, double damp) {
      const double y = buf[i];
      store = y * (1 - damp) + store * damp;
      buf[i] = static_cast<float>(x + store * fb);
      i = (i + 1) % buf.size();
      return y;
    }
  };
  struct Allpass {
    std::vector<float> buf;
    size_t i = 0;
    double Run(double x) {
      const double b = buf[i];
      const double y = -x + b;
      buf[i] = static_cast<float>(x + b * 0.5);
      i = (i + 1) % buf.size();
      return y;
    }
  };
  std::vector<Comb> combs[2];
  std::vector<Allpass> aps[2];
  Reverb() {
    const int c[4] = {1116, 1188, 1277, 1356};
    const int a[2] = {556, 441};
    for (int s = 0; s < 2; ++s) {
      for (int k : c) combs[s].push_back({std::vector<float>(k + s * 23, 0.0f)});
      for (int k : a) aps[s].push_back({std::vector<float>(k + s * 23, 0.0f)});
    }
  }
  void Process(Stereo& x, double wet, double fb, double damp) {
    for (size_t i = 0; i < x.size(); ++i) {
      const double in = 0.5 * (x.l[i] + x.r[i]) * 0.15;
      double out[2];
      for (int s = 0; s < 2; ++s) {
        double acc = 0;
        for (auto& cb : combs[s]) acc += cb.Run(in, fb, damp);
        for (auto& ap : aps[s]) acc = ap.Run(acc);
        out[s] = acc;
      }
      x.l[i] += static_cast<float>(wet * out[0]);
      x.r[i] += static_cast<float>(wet * out[1]);
    }
  }
};

// Smooth, stateless soft ceiling: linear below `knee`, approaching `ceiling` above it.
double SoftCeil(double x, double knee, double ceiling) {
  const double a = std::fabs(x);
  if (a <= knee) return x;
  const double y = knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
  return x < 0 ? -y : y;
}

double Peak(const std::vector<float>& v) {
  double p = 0;
  for (float s : v) p = std::max(p, static_cast<double>(std::fabs(s)));
  return p;
}

// Scales to the target loudness, keeping peaks under the ceiling with the soft knee.
std::vector<float> Level(const std::vector<float>& in, int channels, double target_lufs, double ceiling_db) {
  const double ceiling = DbToGain(ceiling_db);
  const double knee = ceiling * DbToGain(-4.0);
  double gain = 1.0;
  std::vector<float> out(in.size());
  for (int iter = 0; iter < 6; ++iter) {
    for (size_t i = 0; i < in.size(); ++i) out[i] = static_cast<float>(SoftCeil(in[i] * gain, knee, ceiling));
    const double l = loudness::IntegratedLufs(out, channels, kRate);
    gain *= DbToGain(target_lufs - l);
  }
  for (size_t i = 0; i < in.size(); ++i) out[i] = static_cast<float>(SoftCeil(in[i] * gain, knee, ceiling));
  return out;
}

// ---------------------------------------------------------------- Ogg output
uint32_t OggCrc(const unsigned char* data, size_t n) {
  static uint32_t table[256];
  static bool ready = false;
  if (!ready) {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      table[i] = r;
    }
    ready = true;
  }
  uint32_t crc = 0;
  for (size_t i = 0; i < n; ++i) crc = (crc << 8) ^ table[((crc >> 24) & 0xFF) ^ data[i]];
  return crc;
}

// libsndfile picks a time-based stream serial number; set a fixed one (and fix every page's
// checksum) so that the file only depends on the audio.
bool FixSerial(const std::string& path, uint32_t serial) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::vector<unsigned char> d;
  unsigned char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) d.insert(d.end(), buf, buf + n);
  std::fclose(f);
  size_t pos = 0;
  while (pos + 27 <= d.size()) {
    if (std::memcmp(&d[pos], "OggS", 4) != 0) return false;
    const int segs = d[pos + 26];
    if (pos + 27 + segs > d.size()) return false;
    size_t body = 0;
    for (int s = 0; s < segs; ++s) body += d[pos + 27 + s];
    const size_t len = 27 + segs + body;
    if (pos + len > d.size()) return false;
    for (int k = 0; k < 4; ++k) d[pos + 14 + k] = static_cast<unsigned char>(serial >> (8 * k));
    for (int k = 0; k < 4; ++k) d[pos + 22 + k] = 0;
    const uint32_t crc = OggCrc(&d[pos], len);
    for (int k = 0; k < 4; ++k) d[pos + 22 + k] = static_cast<unsigned char>(crc >> (8 * k));
    pos += len;
  }
  if (pos != d.size()) return false;
  f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(d.data(), 1, d.size(), f) == d.size();
  return std::fclose(f) == 0 && ok;
}

bool WriteOgg(const std::string& path, const std::vector<float>& interleaved, int channels, double quality) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = channels;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SNDFILE* sf = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!sf) {
    std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
    return false;
  }
  sf_command(sf, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
  // in modest blocks: one huge write makes the Vorbis encoder fall over
  const sf_count_t frames = static_cast<sf_count_t>(interleaved.size() / channels);
  bool ok = true;
  for (sf_count_t at = 0; at < frames && ok; at += 4096) {
    const sf_count_t n = std::min<sf_count_t>(4096, frames - at);
    ok = sf_writef_float(sf, interleaved.data() + at * channels, n) == n;
  }
  sf_close(sf);
  if (!ok || !FixSerial(path, 0x53575256u)) {
    std::fprintf(stderr, "failed writing %s\n", path.c_str());
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- music
struct Song {
  const char* name;
  int bpm_samples;  // samples per beat (exact)
  int bars;
  int beats_per_bar;
  std::vector<Note> notes;
  double reverb_wet, reverb_fb, reverb_damp;
};

// Melody text: one token per step; a number is a scale degree (1..7, ' raises an octave,
// , lowers one), '-' holds the previous note, '.' is a rest, '|' is ignored.
void AddMelody(std::vector<Note>& out, Inst inst, const std::string& text, double start_beat, double step,
               int tonic, const int* scale, double vel, double pan) {
  double beat = start_beat;
  Note* cur = nullptr;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '|') {
      ++i;
      continue;
    }
    if (c >= '1' && c <= '7') {
      int octave = 0;
      size_t j = i + 1;
      while (j < text.size() && (text[j] == '\'' || text[j] == ',')) octave += text[j++] == '\'' ? 1 : -1;
      const double pitch = tonic + scale[c - '1'] + 12 * octave;
      out.push_back({inst, beat, step, pitch, vel, pan});
      cur = &out.back();
      i = j;
    } else if (c == '-') {
      if (cur) cur->dur += step;
      ++i;
    } else {  // rest
      cur = nullptr;
      ++i;
    }
    if (c != '\'' && c != ',') beat += step;
  }
}

const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

// Calm: 80 BPM, 16 bars in C major, pads, a gentle bell arpeggio, round bass, a soft tune.
Song HomeSong() {
  Song s{"home_bgm", 33075, 16, 4, {}, 0.55, 0.86, 0.35};
  // chords as MIDI notes (root position voicing around middle C)
  const std::vector<std::vector<int>> chords = {
      {48, 55, 59, 64}, {45, 52, 55, 60}, {41, 53, 57, 64}, {43, 50, 55, 62}};  // Cmaj7 Am7 Fmaj7 G
  for (int bar = 0; bar < s.bars; ++bar) {
    const auto& ch = chords[bar % 4];
    const double b0 = bar * 4.0;
    for (size_t k = 1; k < ch.size(); ++k) s.notes.push_back({Inst::Pad, b0, 3.9, ch[k] + 0.0, 0.085, -0.3 + 0.3 * k});
    s.notes.push_back({Inst::Bass, b0, 2.5, ch[0] - 12.0, 0.30, 0.0});
    s.notes.push_back({Inst::Bass, b0 + 3.0, 0.9, ch[0] - 12.0 + 7, 0.20, 0.0});
    // arpeggio in eighths: up and back down the chord, an octave higher
    const int order[8] = {1, 2, 3, 2, 1, 2, 3, 2};
    for (int e = 0; e < 8; ++e) {
      const int note = ch[order[e]] + 12 + (e == 2 || e == 6 ? 0 : 0);
      s.notes.push_back({Inst::Pluck, b0 + e * 0.5, 0.45, note + 0.0, e % 4 == 0 ? 0.16 : 0.11,
                         (e % 2 ? 0.35 : -0.35)});
    }
  }
  AddMelody(s.notes, Inst::Lead,
            "3 - - 5 4 - 3 - | 1 - - - 7, - 1 - | 6 - - 5 6 - 1' - | 7 - - - 5 - - - |", 16.0, 0.5, 72, kMajor,
            0.17, 0.1);
  AddMelody(s.notes, Inst::Lead,
            "5 - - 6 5 - 3 - | 3 - 2 - 1 - - - | 6 - 5 - 4 - 3 - | 2 - - - - - . . |", 48.0, 0.5, 72, kMajor,
            0.17, 0.1);
  return s;
}

// Driving: 126 BPM, 16 bars in A minor; four-on-the-floor, rolling bass, bells, a lead.
Song StageSong() {
  Song s{"stage_bgm", 21000, 16, 4, {}, 0.28, 0.80, 0.45};
  const std::vector<std::vector<int>> chords = {
      {45, 57, 60, 64}, {41, 57, 60, 65}, {48, 55, 60, 64}, {43, 55, 59, 62}};  // Am F C G
  for (int bar = 0; bar < s.bars; ++bar) {
    const auto& ch = chords[bar % 4];
    const double b0 = bar * 4.0;
    for (int b = 0; b < 4; ++b) {
      s.notes.push_back({Inst::Kick, b0 + b, 0.5, 0, 0.95, 0.0});
      s.notes.push_back({Inst::Hat, b0 + b + 0.5, 0.1, 0, 0.30, 0.25});
      if (bar >= 4) s.notes.push_back({Inst::Hat, b0 + b + 0.75, 0.1, 0, 0.14, -0.25});
      if (b % 2 == 1 && bar >= 2) s.notes.push_back({Inst::Snare, b0 + b, 0.3, 0, 0.50, 0.05});
    }
    // eighth-note bass: root, root, octave, root ...
    const int pat[8] = {0, 0, 12, 0, 0, 12, 0, 7};
    for (int e = 0; e < 8; ++e)
      s.notes.push_back({Inst::Bass, b0 + e * 0.5, 0.42, ch[0] - 12.0 + pat[e], e % 2 ? 0.36 : 0.44, 0.0});
    // sixteenth bells over the chord
    const int order[8] = {1, 2, 3, 2, 1, 3, 2, 3};
    if (bar >= 2)
      for (int e = 0; e < 16; ++e)
        s.notes.push_back({Inst::Pluck, b0 + e * 0.25, 0.2, ch[order[e % 8]] + 12.0, e % 4 == 0 ? 0.10 : 0.065,
                           e % 2 ? 0.5 : -0.5});
    for (size_t k = 1; k < ch.size(); ++k) s.notes.push_back({Inst::Pad, b0, 3.9, ch[k] + 0.0, 0.05, -0.4 + 0.3 * k});
  }
  AddMelody(s.notes, Inst::Lead,
            "5 - - 3 5 - 6 5 | 6 - - 5 3 - 1 - | 5 - - 3 5 - 1' - | 7 - 6 - 5 - 4 - |"
            "1' - - 7 1' - 3' - | 1' - 7 - 6 - - - | 5 - - 3 5 - 6 - | 7 - - - 5 - 7 - |",
            32.0, 0.5, 69, kMinor, 0.20, -0.1);
  return s;
}

// Bright chiptune: 144 BPM, 20 bars in C major, pulse lead and arpeggio, triangle bass.
Song NyanSong() {
  Song s{"nyan_bgm", 18375, 20, 4, {}, 0.12, 0.75, 0.5};
  const std::vector<std::vector<int>> chords = {
      {48, 60, 64, 67}, {43, 59, 62, 67}, {45, 60, 64, 69}, {41, 60, 65, 69}};  // C G Am F
  for (int bar = 0; bar < s.bars; ++bar) {
    const auto& ch = chords[bar % 4];
    const double b0 = bar * 4.0;
    for (int b = 0; b < 4; ++b) {
      s.notes.push_back({Inst::ChipKick, b0 + b, 0.3, 0, b % 2 ? 0.0 : 0.75, 0.0});
      if (b % 2 == 1) s.notes.push_back({Inst::ChipSnare, b0 + b, 0.3, 0, 0.38, 0.0});
      s.notes.push_back({Inst::ChipHat, b0 + b + 0.5, 0.1, 0, 0.16, 0.2});
    }
    // octave-jumping triangle bass in eighths
    for (int e = 0; e < 8; ++e)
      s.notes.push_back({Inst::ChipBass, b0 + e * 0.5, 0.4, ch[0] - 12.0 + (e % 2 ? 12 : 0), 0.42, 0.0});
    // fast arpeggio in sixteenths
    for (int e = 0; e < 16; ++e)
      s.notes.push_back({Inst::ChipArp, b0 + e * 0.25, 0.2, ch[1 + e % 3] + 12.0, 0.07, e % 2 ? 0.35 : -0.35});
  }
  const std::string a =
      "5 - 3 5 1' - 5 - | 7 - 5 7 2' - 7 - | 1' - 6 1' 3' - 2' 1' | 6 - 4 6 1' - 7 6 |"
      "5 - 3 5 1' - 5 - | 7 - 5 7 2' - 5' - | 3' 2' 1' 7 6 5 6 1' | 4' - 3' - 2' - 1' - |";
  const std::string b =
      "3' - 3' - 2' 1' 2' - | 2' - 2' - 1' 7 1' - | 1' - 7 6 7 - 1' - | 6 - - - 4 - 5 - |"
      "3' 3' 2' 3' 5' - 3' - | 2' 2' 1' 2' 5' - 2' - | 1' 7 6 7 1' 2' 3' 1' | 6 - 5 - 4 - 2 - |";
  AddMelody(s.notes, Inst::ChipLead, a, 16.0, 0.5, 60, kMajor, 0.16, 0.0);
  AddMelody(s.notes, Inst::ChipLead, b, 48.0, 0.5, 60, kMajor, 0.16, 0.0);
  // a quiet echo of the tune an octave down in the second half, for body
  AddMelody(s.notes, Inst::ChipArp, b, 48.0, 0.5, 48, kMajor, 0.05, 0.4);
  return s;
}

bool MakeSong(const Song& song, const std::string& dir) {
  const size_t loop = static_cast<size_t>(song.bpm_samples) * song.beats_per_bar * song.bars;
  Stereo buf(2 * loop);
  Rng rng(0x5EED1234u);
  for (int pass = 0; pass < 2; ++pass)
    for (const Note& n : song.notes) {
      if (n.vel <= 0) continue;
      const size_t start = pass * loop + static_cast<size_t>(std::llround(n.beat * song.bpm_samples));
      RenderNote(buf, n, start, song.bpm_samples, rng);
    }
  Reverb rv;
  rv.Process(buf, song.reverb_wet, song.reverb_fb, song.reverb_damp);
  // keep the second pass: whatever rings past the end of a pass is already at its start
  std::vector<float> out(2 * loop);
  for (size_t i = 0; i < loop; ++i) {
    out[2 * i] = buf.l[loop + i];
    out[2 * i + 1] = buf.r[loop + i];
  }
  out = Level(out, 2, -14.0, -1.5);
  const std::string path = dir + "/" + song.name + ".ogg";
  if (!WriteOgg(path, out, 2, 0.5)) return false;
  std::printf("%-10s %2d bars x %d beats x %d samples = %zu samples (%.3f s), %zu notes, %.1f LUFS, peak %.2f dBFS\n",
              song.name, song.bars, song.beats_per_bar, song.bpm_samples, loop, loop / double(kRate),
              song.notes.size(), loudness::IntegratedLufs(out, 2, kRate), 20 * std::log10(Peak(out)));
  return true;
}

// ---------------------------------------------------------------- effects
std::vector<float> Fade(std::vector<float> v, double fade_s) {
  const size_t n = static_cast<size_t>(fade_s * kRate);
  for (size_t i = 0; i < n && i < v.size(); ++i) {
    const double g = 0.5 - 0.5 * std::cos(kPi * i / n);
    v[v.size() - 1 - i] *= static_cast<float>(g);
  }
  return v;
}

// A soft bump: a round thud falling in pitch with a short bell on top.
std::vector<float> Hit() {
  const size_t n = static_cast<size_t>(0.36 * kRate);
  std::vector<float> v(n);
  Rng rng(0xB0B0u);
  Svf lp(900.0, 0.7);
  double ph = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    const double f = 90.0 + 190.0 * std::exp(-t / 0.05);
    ph += kTwoPi * f / kRate;
    double thud = std::sin(ph) + 0.25 * std::sin(2 * ph);
    thud *= std::exp(-t / 0.09) * Env(t, 10, 0.002, 0.01);
    const double p = kTwoPi * 660.0 * t;
    const double bell = std::sin(p + 1.5 * std::exp(-t / 0.03) * std::sin(1.5 * p)) * std::exp(-t / 0.06);
    double l, b, h;
    lp.Run(rng.Next(), l, b, h);
    const double puff = l * std::exp(-t / 0.025);
    v[i] = static_cast<float>(0.8 * thud + 0.3 * bell + 0.5 * puff);
  }
  return Fade(v, 0.03);
}

// A sad little fall: three rounded notes stepping down, the last one sagging.
std::vector<float> Dead() {
  const size_t n = static_cast<size_t>(0.56 * kRate);
  std::vector<float> v(n);
  const double notes[3] = {79, 75, 70};  // G5, Eb5, Bb4
  const double starts[3] = {0.0, 0.11, 0.22};
  for (int k = 0; k < 3; ++k) {
    double ph = 0;
    for (size_t i = static_cast<size_t>(starts[k] * kRate); i < n; ++i) {
      const double t = double(i) / kRate - starts[k];
      double f = MidiHz(notes[k]);
      if (k == 2) f *= std::pow(2.0, -5.0 * std::max(0.0, t - 0.05) / 12.0 / 0.25);  // sag a fourth
      ph += kTwoPi * f / kRate;
      const double held = k == 2 ? 0.25 : 0.09;
      double s = std::sin(ph + 0.6 * std::sin(ph)) * Env(t, held, 0.006, k == 2 ? 0.08 : 0.05);
      v[i] += static_cast<float>(0.45 * s);
    }
  }
  return Fade(v, 0.03);
}

// A short soft tick for the interface.
std::vector<float> Click() {
  const size_t n = static_cast<size_t>(0.07 * kRate);
  std::vector<float> v(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    const double p = kTwoPi * 1250.0 * t;
    const double s = (std::sin(p) + 0.3 * std::sin(2.01 * p)) * std::exp(-t / 0.012) * Env(t, 10, 0.0015, 0.01);
    const double body = std::sin(kTwoPi * 420.0 * t) * std::exp(-t / 0.02) * 0.5;
    v[i] = static_cast<float>(s + body);
  }
  return Fade(v, 0.01);
}

bool MakeEffect(const char* name, std::vector<float> v, double lufs, const std::string& dir) {
  v = Level(v, 1, lufs, -1.5);
  const std::string path = dir + "/" + name + ".ogg";
  if (!WriteOgg(path, v, 1, 0.7)) return false;
  std::printf("%-10s %.3f s, %.1f LUFS, peak %.2f dBFS\n", name, v.size() / double(kRate),
              loudness::IntegratedLufs(v, 1, kRate), 20 * std::log10(Peak(v)));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : "assets/sounds";
  bool ok = true;
  ok &= MakeEffect("hit", Hit(), -9.0, dir);
  ok &= MakeEffect("dead", Dead(), -10.0, dir);
  ok &= MakeEffect("click", Click(), -12.0, dir);
  ok &= MakeSong(HomeSong(), dir);
  ok &= MakeSong(StageSong(), dir);
  ok &= MakeSong(NyanSong(), dir);
  return ok ? 0 : 1;
}
