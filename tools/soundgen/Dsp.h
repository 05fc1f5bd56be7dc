#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace grimsew::soundgen {

/// Every clip is made at this rate.
inline constexpr int RATE = 44100;
inline constexpr double PI = 3.14159265358979323846;
inline constexpr double TAU = 2 * PI;

/// One channel of samples at `RATE`, nominally within -1..1.
using Buffer = std::vector<double>;

size_t Frames(double seconds);
double Seconds(size_t frame);
/// Semitones above A4 (MIDI 69) to hertz; `cents` detunes.
double MidiToHz(double midi, double cents = 0);
double DbToGain(double db);
double GainToDb(double gain);

/// xorshift64*: a tiny generator with a fixed seed per clip, so every run
/// of the generator makes the same noise.
class Rng {
 public:
  explicit Rng(uint64_t seed);
  uint64_t Next();
  /// 0 <= x < 1.
  double Uniform();
  /// -1 <= x < 1.
  double Bipolar();
  double Range(double lo, double hi);

 private:
  uint64_t _state;
};

/// Robert Bristow-Johnson's cookbook filters, direct form I. The setters
/// keep the filter's memory, so a sweep can change them every sample.
class Biquad {
 public:
  static Biquad LowPass(double freq, double q);
  static Biquad HighPass(double freq, double q);
  /// Peak gain 1 at `freq`.
  static Biquad BandPass(double freq, double q);
  static Biquad Peak(double freq, double q, double gainDb);

  void SetLowPass(double freq, double q);
  void SetHighPass(double freq, double q);
  void SetBandPass(double freq, double q);
  void SetPeak(double freq, double q, double gainDb);
  double Process(double x);
  void Run(Buffer& buffer);

 private:
  void Set(double b0, double b1, double b2, double a0, double a1, double a2);
  double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
  double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

/// First-order low-pass; `Process` returns the smoothed value.
class OnePole {
 public:
  explicit OnePole(double freq);
  void SetFreq(double freq);
  double Process(double x);

 private:
  double _a = 0;
  double _y = 0;
};

/// A phase accumulator; the frequency may change every sample.
class Oscillator {
 public:
  explicit Oscillator(double phase = 0) : _phase(phase) {}
  double Sine(double freq);
  /// Band-limited saw (polyBLEP), -1..1.
  double Saw(double freq);
  /// Band-limited square with duty `width` (0..1).
  double Pulse(double freq, double width);

 private:
  double Advance(double freq);
  double _phase;  // 0..1
};

/// A damped sinusoid computed by rotation (cheap for long notes): each call
/// returns the next sample of amp * e^(-t/decay) * sin(2 pi f t + phase).
class Partial {
 public:
  Partial(double freq, double amp, double decaySeconds, double phase = 0);
  double Next();

 private:
  double _re, _im, _cos, _sin;
};

/// White noise, and pink noise by Paul Kellet's filter.
class Noise {
 public:
  explicit Noise(uint64_t seed) : _seed(seed), _rng(seed) {}
  double White() { return _rng.Bipolar(); }
  /// Starts the white sequence again from its seed; the filters keep their
  /// memory, so a loop can be run round twice without a seam.
  void Rewind() { _rng = Rng(_seed); }
  double Pink();
  /// Integrated white noise with a leak, for rumble.
  double Brown();

 private:
  uint64_t _seed;
  Rng _rng;
  double _b0 = 0, _b1 = 0, _b2 = 0, _b3 = 0, _b4 = 0, _b5 = 0, _b6 = 0;
  double _brown = 0;
};

/// A small Schroeder-Moorer reverb (Freeverb's comb and all-pass layout);
/// `spread` offsets the delay lengths so two instances decorrelate a stereo
/// pair.
class Reverb {
 public:
  Reverb(double roomSize, double damping, int spread = 0);
  /// The wet signal only.
  double Process(double x);

 private:
  struct Comb {
    std::vector<double> line;
    size_t at = 0;
    double store = 0;
  };
  struct AllPass {
    std::vector<double> line;
    size_t at = 0;
  };
  std::vector<Comb> _combs;
  std::vector<AllPass> _allPasses;
  double _feedback;
  double _damp;
};

/// A plucked string (Karplus-Strong) with a fixed seed.
Buffer Pluck(double freq, double seconds, double brightness, uint64_t seed);

/// Raised-cosine fades over the first and last seconds of the buffer.
void Fade(Buffer& buffer, double inSeconds, double outSeconds);
/// Adds `source` times `gain` into `target` starting at `atSeconds`,
/// growing the target as needed.
void MixInto(Buffer& target, const Buffer& source, double atSeconds, double gain = 1);
/// tanh saturation with a drive; unity gain for small signals.
double Saturate(double x, double drive);

}  // namespace grimsew::soundgen
