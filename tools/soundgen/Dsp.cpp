/*
 * Turns times, pitches and decibels into samples: oscillators, decaying partials and seeded noise
 * make a signal, filters and a reverb shape it one sample at a time, and buffer helpers fade and
 * mix the result. The generators and filters carry state from call to call, so an instance belongs
 * to one channel and must be fed in time order. Coefficients are worked out from the fixed sample
 * rate, and the noise depends on its seed alone.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace grimsew::soundgen {

// Negative times count as zero, because the result is unsigned. Rounds to the nearest frame:
// 0.0015 s is 66.15, so 66.
size_t Frames(double seconds) {
  return static_cast<size_t>(std::llround(std::max(0.0, seconds) * RATE));
}

double Seconds(size_t frame) {
  return static_cast<double>(frame) / RATE;
}

double MidiToHz(double midi, double cents) {
  return 440.0 * std::pow(2.0, (midi - 69.0 + cents / 100.0) / 12.0);
}

double DbToGain(double db) {
  return std::pow(10.0, db / 20.0);
}
// The floor keeps log10 away from zero, so a gain of 0 reads as -240 dB instead of minus infinity.
double GainToDb(double gain) {
  return 20.0 * std::log10(std::max(gain, 1e-12));
}

Rng::Rng(uint64_t seed) : _state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
  // Zero is a fixed point of the xor shifts and would yield zeros for ever. The eight discarded
  // draws stir the seed before the first value is used.
  if (_state == 0) _state = 1;
  for (int i = 0; i < 8; ++i) Next();
}

uint64_t Rng::Next() {
  _state ^= _state >> 12;
  _state ^= _state << 25;
  _state ^= _state >> 27;
  return _state * 0x2545F4914F6CDD1Dull;
}

double Rng::Uniform() {
  // Keeps the top 53 bits, as many as a double holds exactly, and scales by 2^-53, so the largest
  // result is still below 1.
  return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}
double Rng::Bipolar() {
  return 2.0 * Uniform() - 1.0;
}
double Rng::Range(double lo, double hi) {
  return lo + (hi - lo) * Uniform();
}

// ---------------------------------------------------------------- Biquad

void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
  // Normalising by a0 here lets Process run without a division per sample.
  _b0 = b0 / a0;
  _b1 = b1 / a0;
  _b2 = b2 / a0;
  _a1 = a1 / a0;
  _a2 = a2 / a0;
}

namespace {
// Keeps a sweep from pushing a filter past Nyquist, where it turns unstable.
double SafeFreq(double freq) {
  return std::clamp(freq, 10.0, RATE * 0.45);
}
}  // namespace

void Biquad::SetLowPass(double freq, double q) {
  const double w = TAU * SafeFreq(freq) / RATE;
  const double alpha = std::sin(w) / (2 * q);
  const double c = std::cos(w);
  Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::SetHighPass(double freq, double q) {
  const double w = TAU * SafeFreq(freq) / RATE;
  const double alpha = std::sin(w) / (2 * q);
  const double c = std::cos(w);
  Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::SetBandPass(double freq, double q) {
  const double w = TAU * SafeFreq(freq) / RATE;
  const double alpha = std::sin(w) / (2 * q);
  const double c = std::cos(w);
  Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::SetPeak(double freq, double q, double gainDb) {
  // Dividing by 40 gives the square root of the gain, because the response at the centre is a over
  // 1/a. For 6 dB, a is about 1.41 and the centre gain about 2.
  const double a = std::pow(10.0, gainDb / 40.0);
  const double w = TAU * SafeFreq(freq) / RATE;
  const double alpha = std::sin(w) / (2 * q);
  const double c = std::cos(w);
  Set(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
}

Biquad Biquad::LowPass(double freq, double q) {
  Biquad f;
  f.SetLowPass(freq, q);
  return f;
}
Biquad Biquad::HighPass(double freq, double q) {
  Biquad f;
  f.SetHighPass(freq, q);
  return f;
}
Biquad Biquad::BandPass(double freq, double q) {
  Biquad f;
  f.SetBandPass(freq, q);
  return f;
}
Biquad Biquad::Peak(double freq, double q, double gainDb) {
  Biquad f;
  f.SetPeak(freq, q, gainDb);
  return f;
}

double Biquad::Process(double x) {
  const double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
  _x2 = _x1;
  _x1 = x;
  _y2 = _y1;
  _y1 = y;
  return y;
}

void Biquad::Run(Buffer& buffer) {
  for (double& s : buffer) s = Process(s);
}

// ---------------------------------------------------------------- OnePole

OnePole::OnePole(double freq) {
  SetFreq(freq);
}
void OnePole::SetFreq(double freq) {
  _a = 1 - std::exp(-TAU * SafeFreq(freq) / RATE);
}
double OnePole::Process(double x) {
  _y += _a * (x - _y);
  return _y;
}

// ---------------------------------------------------------------- Oscillator

namespace {
// Smooths a step at phase 0 over the sample before and the sample after it, where `dt` is the
// phase advance per sample. The correction climbs to 1 just before the wrap and restarts from -1
// just after. A saw at t = 0 thus becomes -1 + 1 = 0, the middle of its jump. With `dt` 0 neither
// branch is taken, so nothing divides by zero.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}
}  // namespace

// Returns the phase from before the step, so the first sample sits at the starting phase.
// Subtracting the floor also wraps negative frequencies back into range.
double Oscillator::Advance(double freq) {
  const double now = _phase;
  _phase += freq / RATE;
  _phase -= std::floor(_phase);
  return now;
}

double Oscillator::Sine(double freq) {
  return std::sin(TAU * Advance(freq));
}

double Oscillator::Saw(double freq) {
  const double dt = std::min(std::abs(freq) / RATE, 0.5);
  const double t = Advance(freq);
  return 2 * t - 1 - PolyBlep(t, dt);
}

double Oscillator::Pulse(double freq, double width) {
  const double dt = std::min(std::abs(freq) / RATE, 0.5);
  const double t = Advance(freq);
  double v = t < width ? 1 : -1;
  v += PolyBlep(t, dt);
  // Shifts the phase so that the falling edge at `width` lands on 0, where PolyBlep expects its
  // step; it is subtracted because this edge goes down.
  double t2 = t + 1 - width;
  t2 -= std::floor(t2);
  v -= PolyBlep(t2, dt);
  return v;
}

// ---------------------------------------------------------------- Partial

Partial::Partial(double freq, double amp, double decaySeconds, double phase) {
  _re = amp * std::cos(phase);
  _im = amp * std::sin(phase);
  const double r = std::exp(-1.0 / (decaySeconds * RATE));
  const double w = TAU * freq / RATE;
  _cos = r * std::cos(w);
  _sin = r * std::sin(w);
}

double Partial::Next() {
  const double out = _im;
  // Multiplies the state by a rotation shrunk by r. Both new parts need the old pair, so `re`
  // waits in a local until `_im` is done.
  const double re = _re * _cos - _im * _sin;
  _im = _re * _sin + _im * _cos;
  _re = re;
  return out;
}

// ---------------------------------------------------------------- Noise

double Noise::Pink() {
  const double w = White();
  _b0 = 0.99886 * _b0 + w * 0.0555179;
  _b1 = 0.99332 * _b1 + w * 0.0750759;
  _b2 = 0.96900 * _b2 + w * 0.1538520;
  _b3 = 0.86650 * _b3 + w * 0.3104856;
  _b4 = 0.55000 * _b4 + w * 0.5329522;
  _b5 = -0.7616 * _b5 - w * 0.0168980;
  const double pink = _b0 + _b1 + _b2 + _b3 + _b4 + _b5 + _b6 + w * 0.5362;
  // Stored after the sum, so `_b6` adds the previous white sample, not the current one.
  _b6 = w * 0.115926;
  return pink * 0.11;
}

double Noise::Brown() {
  // The leak bounds the walk: with white noise within 1, the level cannot pass 0.04 / 0.002 = 20,
  // though it usually stays far lower.
  _brown = 0.998 * _brown + 0.04 * White();
  return _brown;
}

// ---------------------------------------------------------------- Reverb

Reverb::Reverb(double roomSize, double damping, int spread)
    : _feedback(roomSize * 0.28 + 0.7), _damp(damping * 0.4) {
  // `spread` is added to each length, so it must stay above -225 for the shortest line to hold a
  // sample.
  for (int length : {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617})
    _combs.push_back({std::vector<double>(static_cast<size_t>(length + spread), 0.0)});
  for (int length : {556, 441, 341, 225})
    _allPasses.push_back({std::vector<double>(static_cast<size_t>(length + spread), 0.0)});
}

double Reverb::Process(double x) {
  const double input = x * 0.015;
  double out = 0;
  for (Comb& c : _combs) {
    const double y = c.line[c.at];
    // Low-passes what goes round the loop, so high frequencies die sooner. A room size of 1 gives
    // a feedback of 0.98; it must stay below 1 for the tail to fade.
    c.store = y * (1 - _damp) + c.store * _damp;
    c.line[c.at] = input + c.store * _feedback;
    if (++c.at == c.line.size()) c.at = 0;
    out += y;
  }
  for (AllPass& a : _allPasses) {
    const double held = a.line[a.at];
    a.line[a.at] = out + held * 0.5;
    if (++a.at == a.line.size()) a.at = 0;
    out = held - out;
  }
  return out;
}

// ---------------------------------------------------------------- helpers

Buffer Pluck(double freq, double seconds, double brightness, uint64_t seed) {
  const size_t period = std::max<size_t>(2, static_cast<size_t>(std::lround(RATE / freq)));
  std::vector<double> line(period);
  Rng rng(seed);
  OnePole tone(200 + brightness * 9000);
  for (double& s : line) s = tone.Process(rng.Bipolar());
  Buffer out(Frames(seconds));
  size_t at = 0;
  double previous = line[period - 1];
  for (double& s : out) {
    const double now = line[at];
    s = now;
    // Averaging neighbours damps high harmonics fastest. The weights add up to 0.9985, so even the
    // slowest part of the string loses a little on each trip round the line. `previous` keeps the
    // neighbour's value from before it was overwritten.
    line[at] = 0.4985 * (now + previous) + 0.0015 * now;
    previous = now;
    if (++at == period) at = 0;
  }
  return out;
}

void Fade(Buffer& buffer, double inSeconds, double outSeconds) {
  const size_t n = buffer.size();
  // Capped at the buffer's length; in a short buffer the two fades overlap and multiply. A zero
  // length skips its loop and so its division.
  const size_t in = std::min(n, Frames(inSeconds));
  const size_t out = std::min(n, Frames(outSeconds));
  for (size_t i = 0; i < in; ++i)
    buffer[i] *= 0.5 - 0.5 * std::cos(PI * static_cast<double>(i) / static_cast<double>(in));
  for (size_t i = 0; i < out; ++i)
    buffer[n - 1 - i] *=
        0.5 - 0.5 * std::cos(PI * static_cast<double>(i) / static_cast<double>(out));
}

void MixInto(Buffer& target, const Buffer& source, double atSeconds, double gain) {
  const size_t at = Frames(atSeconds);
  if (target.size() < at + source.size()) target.resize(at + source.size(), 0.0);
  for (size_t i = 0; i < source.size(); ++i) target[at + i] += source[i] * gain;
}

double Saturate(double x, double drive) {
  // The output stays within 1 / drive: a drive of 2 limits it to 0.5. The drive must not be zero.
  return std::tanh(x * drive) / drive;
}

}  // namespace grimsew::soundgen
