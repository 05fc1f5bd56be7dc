#include "Clips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <tuple>

namespace grimsew::soundgen {
namespace {

std::vector<Buffer> Mono(Buffer b) {
  return {std::move(b)};
}

Buffer Render(double seconds, const std::function<double(double)>& at) {
  Buffer out(Frames(seconds));
  for (size_t i = 0; i < out.size(); ++i) out[i] = at(Seconds(i));
  return out;
}

double Smoothstep(double x) {
  x = std::clamp(x, 0.0, 1.0);
  return x * x * (3 - 2 * x);
}

// Attack-decay envelope: a raised-cosine rise over `attack`, then an
// exponential fall with time constant `decay`.
double Ad(double t, double attack, double decay) {
  if (t < 0) return 0;
  const double rise = t < attack ? 0.5 - 0.5 * std::cos(PI * t / attack) : 1.0;
  return rise * std::exp(-std::max(0.0, t - attack) / decay);
}

void Scale(Buffer& b, double gain) {
  for (double& s : b) s *= gain;
}

// Rounds the peaks off (tanh, its peak kept where it was): the sound grows
// denser and the limiter has less to do.
void SoftClip(Buffer& b, double drive) {
  double peak = 0;
  for (double v : b) peak = std::max(peak, std::abs(v));
  if (peak > 0)
    for (double& v : b) v = peak * std::tanh(drive * v / peak) / std::tanh(drive);
}

void AddReverb(Buffer& b, double roomSize, double damping, double wet, double tailSeconds) {
  b.resize(b.size() + Frames(tailSeconds), 0.0);
  Reverb reverb(roomSize, damping);
  for (double& s : b) s += wet * 3.0 * reverb.Process(s);
}

// ---------------------------------------------------------------- parts

// A tine of a worn music box: a fundamental with an octave that rings on and
// a few inharmonic comb modes that give the metallic "ting"; higher tines
// die sooner.
Buffer MusicBoxNote(double hz, double velocity, double seconds, uint64_t seed) {
  struct Mode {
    double ratio, amp, decay;
  };
  constexpr std::array<Mode, 6> MODES{{{1.0, 1.0, 2.2},
                                       {2.004, 0.42, 1.1},
                                       {2.993, 0.09, 0.5},
                                       {4.21, 0.16, 0.26},
                                       {6.27, 0.2, 0.11},
                                       {9.13, 0.07, 0.045}}};
  const double shorten = std::clamp(std::sqrt(440.0 / hz), 0.45, 1.6);
  std::vector<Partial> partials;
  for (const Mode& m : MODES) {
    const double f = hz * m.ratio;
    if (f > 16000) continue;
    partials.emplace_back(f, m.amp * velocity, m.decay * shorten);
  }
  Buffer out(Frames(seconds));
  Noise tick(seed);
  Biquad tickFilter = Biquad::HighPass(3500, 0.7);
  const size_t attack = Frames(0.0012);
  const size_t tickLength = Frames(0.003);
  for (size_t i = 0; i < out.size(); ++i) {
    double s = 0;
    for (Partial& p : partials) s += p.Next();
    if (i < attack) s *= 0.5 - 0.5 * std::cos(PI * static_cast<double>(i) / attack);
    if (i < tickLength)
      s += 0.08 * velocity * tickFilter.Process(tick.White()) *
           (1.0 - static_cast<double>(i) / tickLength);
    out[i] = s;
  }
  Fade(out, 0, std::min(0.3, seconds * 0.3));
  return out;
}

// A knock on something small: a short excitation ringing a few modes.
struct Knock {
  std::array<double, 3> modes;
  std::array<double, 3> amps;
  std::array<double, 3> decays;
};

Buffer Strike(const Knock& k, double velocity, double seconds, uint64_t seed) {
  std::vector<Partial> partials;
  for (size_t i = 0; i < 3; ++i) partials.emplace_back(k.modes[i], k.amps[i], k.decays[i]);
  Noise noise(seed);
  Biquad grain = Biquad::BandPass(k.modes[0] * 1.6, 0.9);
  Buffer out(Frames(seconds));
  const size_t burst = Frames(0.0015);
  for (size_t i = 0; i < out.size(); ++i) {
    double s = 0;
    for (Partial& p : partials) s += p.Next();
    if (i < burst)
      s += 0.5 * grain.Process(noise.White()) * (1 - static_cast<double>(i) / burst);
    else
      s += 0.5 * grain.Process(0);
    out[i] = s * velocity;
  }
  Fade(out, 0.0004, std::min(0.02, seconds / 3));
  return out;
}

// A blow through cloth: a kick-like sine falling in pitch with a noise
// burst, low-passed hard so only the body of it comes through.
Buffer Thump(double fromHz, double toHz, double decay, double muffleHz, double noise,
             double seconds, uint64_t seed) {
  Oscillator osc;
  Noise n(seed);
  Biquad noiseTone = Biquad::LowPass(320, 0.7);
  Biquad muffle = Biquad::LowPass(muffleHz, 0.6);
  Biquad muffle2 = Biquad::LowPass(muffleHz * 1.5, 0.6);
  Buffer out = Render(seconds, [&](double t) {
    const double f = toHz + (fromHz - toHz) * std::exp(-t / 0.035);
    const double body = osc.Sine(f) * Ad(t, 0.002, decay);
    const double burst = noise * noiseTone.Process(n.White()) * Ad(t, 0.001, 0.025);
    return muffle2.Process(muffle.Process(body + burst));
  });
  Fade(out, 0.001, std::min(0.05, seconds / 3));
  return out;
}

struct Formants {
  std::array<double, 3> freqs;
  std::array<double, 3> gains;
};

// Vowel-ish resonances, from open to closed.
constexpr Formants VOWEL_A{{{800, 1200, 2600}}, {{1.0, 0.6, 0.25}}};
constexpr Formants VOWEL_O{{{450, 800, 2800}}, {{1.0, 0.5, 0.15}}};
constexpr Formants VOWEL_U{{{320, 750, 2400}}, {{1.0, 0.3, 0.1}}};
constexpr Formants VOWEL_E{{{420, 1900, 2600}}, {{1.0, 0.5, 0.3}}};
constexpr Formants VOWEL_I{{{300, 2300, 3000}}, {{0.9, 0.6, 0.35}}};

// A voice: a pitch gliding from `fromHz` to `toHz` over `glideSeconds`
// (with vibrato and a little unsteadiness), a saw and pulse mix sung
// through formants that move from `start` to `end`, with breath.
struct Voice {
  double fromHz = 300, toHz = 500;
  double glideSeconds = 0.9;
  double glideCurve = 1.0;  // >1 rises late, <1 rises early
  double vibratoCents = 25, vibratoHz = 6;
  double pulseMix = 0.3, pulseWidth = 0.3;
  double breath = 0.15;
  double q = 4;
  // The bare source, softened, beside the formants: the pitch stays clear
  // even when no harmonic sits in a formant.
  double direct = 0.15;
  Formants start = VOWEL_O, end = VOWEL_I;
  double attack = 0.08;
  double seconds = 1.0;
  double release = 0.2;
  double tremoloHz = 0, tremoloDepth = 0;
  // How much the voice grows louder over its length (0: steady).
  double swell = 0;
  uint64_t seed = 1;
};

Buffer Sing(const Voice& v) {
  Oscillator saw, pulse(0.25), vibrato, tremolo;
  Noise n(v.seed);
  OnePole wander(3);
  std::array<Biquad, 3> voiced, breathy;
  OnePole soften(2500);
  Buffer out(Frames(v.seconds));
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    const double g = std::pow(Smoothstep(t / v.glideSeconds), v.glideCurve);
    const double vibDepth = v.vibratoCents * (0.3 + 0.7 * Smoothstep(t / 0.4));
    const double cents = vibDepth * vibrato.Sine(v.vibratoHz) + 500 * wander.Process(n.White());
    const double hz = v.fromHz * std::pow(v.toHz / v.fromHz, g) * std::pow(2.0, cents / 1200);
    const double source =
        (1 - v.pulseMix) * saw.Saw(hz) + v.pulseMix * pulse.Pulse(hz, v.pulseWidth);
    const double air = n.White();
    const double m = Smoothstep(t / v.seconds);
    double s = 0;
    for (size_t k = 0; k < 3; ++k) {
      const double f = v.start.freqs[k] + (v.end.freqs[k] - v.start.freqs[k]) * m;
      const double gain = v.start.gains[k] + (v.end.gains[k] - v.start.gains[k]) * m;
      voiced[k].SetBandPass(f, v.q);
      breathy[k].SetBandPass(f, v.q * 0.5);
      s += gain * (voiced[k].Process(source) + v.breath * 2.5 * breathy[k].Process(air));
    }
    s += v.direct * soften.Process(source);
    double env = t < v.attack ? Smoothstep(t / v.attack) : 1.0;
    const double tail = v.seconds - t;
    if (tail < v.release) env *= Smoothstep(tail / v.release);
    env *= 1 - v.swell + v.swell * Smoothstep(t / v.seconds);
    if (v.tremoloHz > 0) env *= 1 - v.tremoloDepth * (0.5 + 0.5 * tremolo.Sine(v.tremoloHz));
    out[i] = s * env;
  }
  return out;
}

// Band-passed noise, its centre sweeping from `fromHz` to `toHz`, with the
// amplitude of `envelope`.
Buffer Swish(double seconds, double fromHz, double toHz, double q, uint64_t seed,
             const std::function<double(double)>& envelope) {
  Noise n(seed);
  Biquad band, band2;
  return Render(seconds, [&](double t) {
    const double f = fromHz * std::pow(toHz / fromHz, Smoothstep(t / seconds));
    band.SetBandPass(f, q);
    band2.SetBandPass(f * 1.1, q);
    return band2.Process(band.Process(n.White())) * envelope(t);
  });
}

// Thread rubbing through cloth: bursts of friction at uneven intervals.
Buffer Friction(double seconds, double centreHz, double density, uint64_t seed,
                const std::function<double(double)>& envelope) {
  Rng rng(seed);
  Noise n(seed + 1);
  Biquad band = Biquad::BandPass(centreHz, 1.4);
  Biquad air = Biquad::HighPass(1500, 0.7);
  Buffer out(Frames(seconds));
  double grain = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    if (rng.Uniform() < density / RATE) grain = rng.Range(0.4, 1.0);
    grain *= 0.9965;
    const double w = n.White();
    out[i] = (band.Process(w) * (0.35 + grain) + 0.12 * air.Process(w)) * envelope(Seconds(i));
  }
  return out;
}

// Sparse crackle: random clicks, high-passed.
Buffer Crackle(double seconds, double density, uint64_t seed,
               const std::function<double(double)>& envelope) {
  Rng rng(seed);
  Biquad hp = Biquad::HighPass(2500, 0.7);
  return Render(seconds, [&](double t) {
    const double click = rng.Uniform() < density / RATE ? rng.Bipolar() : 0.0;
    return hp.Process(click) * envelope(t);
  });
}

// ---------------------------------------------------------------- buttons

Buffer WoodClick(const Knock& k, double velocity, double seconds, uint64_t seed) {
  Buffer b = Strike(k, velocity, seconds, seed);
  // Soft, not clacky: the brightest edge of the knock is rounded off.
  Biquad soften = Biquad::LowPass(4200, 0.6);
  soften.Run(b);
  return b;
}

std::vector<Buffer> ClickButton() {
  // Pressed, then let go: a small wooden knock and its lighter answer.
  const Knock press{{{940, 2230, 3610}}, {{1.0, 0.45, 0.18}}, {{0.02, 0.009, 0.005}}};
  const Knock release{{{1080, 2490, 3950}}, {{1.0, 0.4, 0.15}}, {{0.016, 0.008, 0.004}}};
  Buffer b = WoodClick(press, 1.0, 0.07, 101);
  MixInto(b, Thump(260, 180, 0.012, 700, 0.2, 0.05, 102), 0, 0.5);
  MixInto(b, WoodClick(release, 0.55, 0.06, 103), 0.032);
  b.resize(Frames(0.1), 0.0);
  Fade(b, 0.0005, 0.02);
  return Mono(b);
}

std::vector<Buffer> CloseButton() {
  const Knock first{{{760, 1710, 2890}}, {{1.0, 0.4, 0.15}}, {{0.016, 0.008, 0.004}}};
  const Knock second{{{590, 1320, 2410}}, {{1.0, 0.35, 0.12}}, {{0.02, 0.009, 0.005}}};
  Buffer b = WoodClick(first, 0.8, 0.06, 201);
  MixInto(b, WoodClick(second, 1.0, 0.075, 202), 0.045);
  MixInto(b, Thump(200, 140, 0.015, 600, 0.2, 0.06, 203), 0.045, 0.6);
  b.resize(Frames(0.125), 0.0);
  Fade(b, 0.0005, 0.025);
  return Mono(b);
}

// ---------------------------------------------------------------- sewing

std::vector<Buffer> SewingSfx() {
  const double seconds = 0.45;
  // The needle's point through the weave: a tiny bright tick and a pop of
  // cloth.
  const Knock point{{{3300, 5150, 7400}}, {{0.6, 0.35, 0.2}}, {{0.004, 0.003, 0.002}}};
  Buffer b = Strike(point, 0.5, 0.03, 301);
  MixInto(b, Swish(0.03, 1300, 1700, 1.2, 302, [](double t) { return Ad(t, 0.002, 0.008); }), 0,
          1.2);
  // Then the thread drawn after it.
  Buffer pull = Friction(seconds - 0.04, 3200, 140, 303, [](double t) {
    return Smoothstep(t / 0.07) * Smoothstep((0.41 - t) / 0.18);
  });
  Biquad lift = Biquad::Peak(4800, 1.0, 4);
  lift.Run(pull);
  MixInto(b, pull, 0.035, 0.9);
  Oscillator zip;
  Biquad zipBand = Biquad::BandPass(1150, 4);
  Buffer thread = Render(seconds - 0.06, [&](double t) {
    const double f = 900 + 380 * Smoothstep(t / 0.3);
    return zipBand.Process(zip.Saw(f)) * Smoothstep(t / 0.06) * Smoothstep((0.39 - t) / 0.15);
  });
  MixInto(b, thread, 0.05, 0.06);
  b.resize(Frames(seconds), 0.0);
  Fade(b, 0.0005, 0.05);
  return Mono(b);
}

std::vector<Buffer> SewStringSfx() {
  const double seconds = 0.95;
  // A long draw of thread in two strokes of the hand, then the tug that
  // pulls the stitch tight.
  auto strokes = [](double t) {
    const double a = Smoothstep(t / 0.08) * Smoothstep((0.42 - t) / 0.12);
    const double b = Smoothstep((t - 0.4) / 0.06) * Smoothstep((0.8 - t) / 0.18);
    return std::max(a, 0.8 * b);
  };
  Buffer b = Friction(0.85, 2600, 220, 401, strokes);
  Buffer hiss = Swish(0.85, 1800, 3600, 1.5, 402, strokes);
  MixInto(b, hiss, 0, 0.8);
  Oscillator taut;
  Biquad tautBand = Biquad::BandPass(700, 6);
  Buffer tone = Render(0.85, [&](double t) {
    return tautBand.Process(taut.Saw(620 + 320 * Smoothstep(t / 0.8))) * strokes(t);
  });
  MixInto(b, tone, 0, 0.05);
  Buffer tug = Pluck(147, 0.16, 0.3, 403);
  Biquad tugTone = Biquad::LowPass(1200, 0.7);
  tugTone.Run(tug);
  Fade(tug, 0.002, 0.08);
  MixInto(b, tug, 0.78, 0.5);
  MixInto(b, Thump(160, 110, 0.04, 500, 0.4, 0.12, 404), 0.78, 0.35);
  b.resize(Frames(seconds), 0.0);
  Fade(b, 0.002, 0.06);
  return Mono(b);
}

// ---------------------------------------------------------------- anger

constexpr double ANGER_SECONDS = 1.25;
// The whine swells as it rises: the anger grows.
constexpr double ANGER_SWELL = 0.5;

// The thump sits under the whine: it is felt more than heard, and its low
// end would otherwise take the headroom the whine needs.
constexpr double THUMP_LEVEL = 0.45;

Buffer AngerBase(Buffer thump, const Voice& whine, double whineAt, double whineGain) {
  Scale(thump, THUMP_LEVEL);
  MixInto(thump, Sing(whine), whineAt, whineGain);
  thump.resize(Frames(ANGER_SECONDS), 0.0);
  Fade(thump, 0.001, 0.08);
  return thump;
}

std::vector<Buffer> AngerAlteredMimic() {
  // A whine that is copied a beat later, a little higher, as if mimicked.
  Voice v;
  v.fromHz = 260;
  v.toHz = 520;
  // The mouth opens as it climbs: "oo" to "ah".
  v.start = VOWEL_U;
  v.end = VOWEL_A;
  v.seconds = 1.05;
  v.seed = 501;
  v.swell = ANGER_SWELL;
  Buffer b = AngerBase(Thump(115, 52, 0.12, 480, 0.6, 0.4, 502), v, 0.05, 0.55);
  Voice copy = v;
  copy.fromHz *= 1.06;
  copy.toHz *= 1.06;
  copy.seconds = 1.0;
  copy.vibratoHz = 7.1;
  copy.seed = 503;
  MixInto(b, Sing(copy), 0.14, 0.3);
  b.resize(Frames(ANGER_SECONDS), 0.0);
  Fade(b, 0.001, 0.08);
  return Mono(b);
}

std::vector<Buffer> AngerMissingMarionette() {
  // Wooden limbs knocking, a creak of its strings and a bowed-string wail.
  const Knock limb{{{185, 430, 960}}, {{1.0, 0.6, 0.3}}, {{0.05, 0.03, 0.015}}};
  Buffer thump = Strike(limb, 0.4, 0.3, 601);
  MixInto(thump, Thump(95, 55, 0.1, 450, 0.5, 0.35, 602), 0, 0.8);
  Voice v;
  v.fromHz = 330;
  v.toHz = 660;
  v.vibratoCents = 40;
  v.vibratoHz = 5.5;
  v.pulseMix = 0.1;
  v.breath = 0.05;
  v.q = 3;
  v.start = {{{280, 1200, 2800}}, {{1.0, 0.7, 0.35}}};
  v.end = {{{300, 1500, 3200}}, {{1.0, 0.8, 0.45}}};
  v.seconds = 1.1;
  v.seed = 603;
  v.swell = ANGER_SWELL;
  Buffer b = AngerBase(thump, v, 0.08, 0.35);
  Oscillator creak;
  Biquad creakBand = Biquad::BandPass(900, 3);
  Buffer c = Render(0.35, [&](double t) {
    return creakBand.Process(creak.Pulse(32 + 40 * t, 0.05)) * Smoothstep(t / 0.05) *
           Smoothstep((0.35 - t) / 0.1);
  });
  MixInto(b, c, 0.05, 0.25);
  b.resize(Frames(ANGER_SECONDS), 0.0);
  SoftClip(b, 1.6);
  Fade(b, 0.001, 0.08);
  return Mono(b);
}

std::vector<Buffer> AngerSuicideDoll() {
  // Heavy and breathy: a sigh that climbs into a sob.
  Voice v;
  v.fromHz = 200;
  v.toHz = 390;
  v.vibratoCents = 20;
  v.vibratoHz = 4;
  v.breath = 0.8;
  v.pulseMix = 0.5;
  v.start = VOWEL_U;
  v.end = VOWEL_A;
  v.seconds = 1.1;
  v.tremoloHz = 7;
  v.tremoloDepth = 0.35;
  v.seed = 701;
  v.swell = ANGER_SWELL;
  return Mono(AngerBase(Thump(95, 50, 0.2, 340, 0.7, 0.5, 702), v, 0.07, 0.5));
}

std::vector<Buffer> AngerSilentDoll() {
  // Hardly a voice at all: a thin ringing that climbs, like pressure in the
  // ears, over a thump heard through a wall.
  Buffer thump = Thump(85, 48, 0.16, 240, 0.5, 0.45, 801);
  Scale(thump, THUMP_LEVEL);
  Oscillator a, b2;
  Noise n(802);
  Biquad hush = Biquad::HighPass(5500, 0.7);
  Buffer ring = Render(1.1, [&](double t) {
    const double f = 1400 * std::pow(2400.0 / 1400.0, Smoothstep(t / 1.0));
    const double env = Smoothstep(t / 0.25) * Smoothstep((1.1 - t) / 0.2) *
                       (1 - ANGER_SWELL + ANGER_SWELL * Smoothstep(t / 1.1));
    return (0.5 * a.Sine(f) + 0.35 * b2.Sine(f + 3.5) + 0.4 * hush.Process(n.White())) * env;
  });
  MixInto(thump, ring, 0.08, 0.22);
  thump.resize(Frames(ANGER_SECONDS), 0.0);
  Fade(thump, 0.001, 0.08);
  return Mono(thump);
}

std::vector<Buffer> AngerWaxDoll() {
  // Soft and smeared: a squelching thump and a nasal whine sung by three
  // voices that never quite agree, as if melting.
  Buffer thump = Thump(75, 50, 0.18, 300, 0.9, 0.5, 901);
  Scale(thump, THUMP_LEVEL);
  for (int k = 0; k < 3; ++k) {
    Voice v;
    const double detune = std::pow(2.0, (k - 1) * 18.0 / 1200);
    v.fromHz = 150 * detune;
    v.toHz = 270 * detune;
    v.vibratoCents = 50;
    v.vibratoHz = 3 + 0.4 * k;
    v.pulseMix = 0.6;
    v.pulseWidth = 0.2;
    v.start = VOWEL_U;
    v.end = VOWEL_E;
    v.seconds = 1.1;
    v.seed = 902 + static_cast<uint64_t>(k);
    v.swell = ANGER_SWELL;
    MixInto(thump, Sing(v), 0.06 + 0.015 * k, 0.3);
  }
  thump.resize(Frames(ANGER_SECONDS), 0.0);
  Fade(thump, 0.001, 0.08);
  return Mono(thump);
}

std::vector<Buffer> AngerCarpenterDoll() {
  // Two hammer knocks on wood and a rasping whine in saw strokes.
  const Knock hammer{{{240, 610, 1310}}, {{1.0, 0.5, 0.25}}, {{0.04, 0.025, 0.012}}};
  Buffer thump = Strike(hammer, 0.45, 0.2, 1001);
  MixInto(thump, Thump(120, 60, 0.06, 600, 0.6, 0.2, 1002), 0, 0.7);
  MixInto(thump, Strike(hammer, 0.3, 0.2, 1003), 0.11);
  Voice v;
  v.fromHz = 420;
  v.toHz = 760;
  v.pulseMix = 0.9;
  v.pulseWidth = 0.15;
  v.vibratoCents = 15;
  v.start = {{{800, 1800, 3500}}, {{1.0, 0.7, 0.4}}};
  v.end = {{{900, 2100, 3800}}, {{1.0, 0.8, 0.5}}};
  v.tremoloHz = 22;
  v.tremoloDepth = 0.6;
  v.seconds = 1.0;
  v.swell = ANGER_SWELL;
  v.seed = 1004;
  Buffer b = AngerBase(thump, v, 0.18, 0.3);
  Oscillator strokes;
  Buffer grit = Swish(1.0, 2600, 3400, 2, 1005, [&](double t) {
    return (0.5 + 0.5 * strokes.Sine(22)) * Smoothstep(t / 0.1) * Smoothstep((1.0 - t) / 0.2);
  });
  MixInto(b, grit, 0.18, 0.25);
  b.resize(Frames(ANGER_SECONDS), 0.0);
  SoftClip(b, 1.6);
  Fade(b, 0.001, 0.08);
  return Mono(b);
}

std::vector<Buffer> AngerSiameseTwins() {
  // Two heartbeats and two voices a tritone apart, each with its own
  // vowel and vibrato, rising together.
  Buffer thump = Thump(82, 48, 0.1, 400, 0.5, 0.3, 1101);
  MixInto(thump, Thump(72, 44, 0.12, 380, 0.5, 0.3, 1102), 0.17, 0.8);
  Voice a;
  a.fromHz = 280;
  a.toHz = 450;
  a.start = VOWEL_A;
  a.end = VOWEL_O;
  a.vibratoHz = 5;
  a.seconds = 1.0;
  a.seed = 1103;
  a.swell = ANGER_SWELL;
  Voice b = a;
  b.fromHz = 280 * 1.414;
  b.toHz = 450 * 1.414;
  b.start = VOWEL_E;
  b.end = VOWEL_A;
  b.vibratoHz = 6.3;
  b.seed = 1104;
  Buffer out = AngerBase(thump, a, 0.1, 0.35);
  MixInto(out, Sing(b), 0.12, 0.28);
  out.resize(Frames(ANGER_SECONDS), 0.0);
  SoftClip(out, 1.6);
  Fade(out, 0.001, 0.08);
  return Mono(out);
}

// ---------------------------------------------------------------- stings

// The hit every sting opens with: a crack of noise, a sub drop and a stab
// of detuned saws a semitone apart around `clusterMidi`.
Buffer StingHit(double clusterMidi, double seconds, uint64_t seed) {
  Noise n(seed);
  Biquad crackTone = Biquad::HighPass(400, 0.7);
  Biquad crackLow = Biquad::LowPass(7000, 0.7);
  Oscillator sub;
  std::array<Oscillator, 4> saws{Oscillator(0.1), Oscillator(0.4), Oscillator(0.7),
                                 Oscillator(0.9)};
  constexpr std::array<double, 4> STEPS{0, 1, 2.1, 6};
  Biquad stabTone = Biquad::LowPass(5000, 0.7);
  return Render(seconds, [&](double t) {
    const double crack = crackLow.Process(crackTone.Process(n.White())) * Ad(t, 0.001, 0.06);
    const double drop = sub.Sine(48 + 60 * std::exp(-t / 0.12)) * Ad(t, 0.003, 0.4);
    double stab = 0;
    for (size_t k = 0; k < saws.size(); ++k)
      stab += saws[k].Saw(MidiToHz(clusterMidi + STEPS[k], 8.0 * k));
    stab = stabTone.Process(stab) * Ad(t, 0.004, 0.35);
    return 0.6 * (0.3 * crack + 0.2 * drop + 0.22 * stab);
  });
}

constexpr double STING_SECONDS = 2.1;

std::vector<Buffer> Finish(Buffer b, double seconds) {
  b.resize(Frames(seconds), 0.0);
  // Driven hard, as a scream overloads whatever carries it.
  SoftClip(b, 2.2);
  Fade(b, 0.0008, 0.25);
  return Mono(std::move(b));
}

std::vector<Buffer> StingAlteredMimic() {
  Buffer b = StingHit(76, STING_SECONDS, 1201);
  Voice shriek;
  shriek.fromHz = 500;
  shriek.toHz = 1250;
  shriek.glideSeconds = 0.25;
  shriek.vibratoCents = 70;
  shriek.vibratoHz = 7.5;
  shriek.start = VOWEL_A;
  shriek.end = VOWEL_E;
  shriek.q = 5;
  shriek.attack = 0.01;
  shriek.seconds = 1.7;
  shriek.release = 0.9;
  shriek.seed = 1202;
  MixInto(b, Sing(shriek), 0.01, 0.55);
  // Its copy, lower and a hair behind.
  Voice copy = shriek;
  copy.fromHz *= 0.75;
  copy.toHz *= 0.75;
  copy.vibratoHz = 6.1;
  copy.seed = 1203;
  MixInto(b, Sing(copy), 0.05, 0.35);
  AddReverb(b, 0.6, 0.5, 0.25, 0);
  return Finish(b, STING_SECONDS);
}

std::vector<Buffer> StingMissingMarionette() {
  Buffer b = StingHit(71, STING_SECONDS, 1301);
  // Its strings snap all at once, then a screech bowed near the bridge.
  double strum = 0;
  for (double midi : {71.0, 72.0, 77.0, 78.0}) {
    Buffer snap = Pluck(MidiToHz(midi, 20), 1.2, 0.9, static_cast<uint64_t>(1302 + midi));
    Fade(snap, 0.0005, 0.3);
    MixInto(b, snap, strum, 0.15);
    strum += 0.009;
  }
  Oscillator s1, s2, trem;
  Biquad bridge = Biquad::HighPass(1300, 0.8);
  Buffer screech = Render(1.8, [&](double t) {
    const double f = 1750 + 160 * Smoothstep(t / 1.5);
    const double env = Smoothstep(t / 0.05) * Ad(t, 0.0, 0.9);
    return bridge.Process(s1.Saw(f) + s2.Saw(f * 1.057)) * env * (0.6 + 0.4 * trem.Sine(14));
  });
  MixInto(b, screech, 0.04, 0.28);
  AddReverb(b, 0.7, 0.4, 0.2, 0);
  return Finish(b, STING_SECONDS);
}

std::vector<Buffer> StingSuicideDoll() {
  Buffer b = StingHit(64, STING_SECONDS, 1401);
  // A gasp drawn in and falling, and a choked voice falling with it.
  Buffer gasp = Swish(1.6, 2200, 600, 6, 1402, [](double t) { return Ad(t, 0.01, 0.6); });
  MixInto(b, gasp, 0.0, 2.2);
  Voice choke;
  choke.fromHz = 360;
  choke.toHz = 170;
  choke.glideSeconds = 1.3;
  choke.breath = 0.6;
  choke.start = VOWEL_A;
  choke.end = VOWEL_U;
  choke.attack = 0.02;
  choke.seconds = 1.5;
  choke.release = 0.8;
  choke.tremoloHz = 9;
  choke.tremoloDepth = 0.5;
  choke.seed = 1403;
  MixInto(b, Sing(choke), 0.03, 0.5);
  MixInto(b, Thump(100, 55, 0.45, 260, 0.3, 1.2, 1404), 0.0, 0.25);
  AddReverb(b, 0.75, 0.5, 0.2, 0);
  return Finish(b, STING_SECONDS);
}

std::vector<Buffer> StingSilentDoll() {
  // The silence breaks: a hard sub hit and a high ringing cluster.
  Buffer b = StingHit(84, STING_SECONDS, 1501);
  MixInto(b, Thump(95, 55, 0.3, 240, 0.5, 1.0, 1502), 0, 0.3);
  std::vector<Partial> ring;
  ring.emplace_back(3100, 0.5, 0.9);
  ring.emplace_back(3290, 0.4, 0.8);
  ring.emplace_back(4650, 0.3, 0.6);
  ring.emplace_back(6210, 0.2, 0.5);
  Buffer r = Render(1.9, [&](double t) {
    double s = 0;
    for (Partial& p : ring) s += p.Next();
    return s * Smoothstep(t / 0.004);
  });
  MixInto(b, r, 0.0, 0.3);
  return Finish(b, 1.9);
}

std::vector<Buffer> StingWaxDoll() {
  Buffer b = StingHit(60, STING_SECONDS, 1601);
  // A groan that melts downward, and wax sizzling.
  std::array<Oscillator, 3> groan{Oscillator(0.0), Oscillator(0.33), Oscillator(0.66)};
  Biquad melt;
  Buffer g = Render(2.0, [&](double t) {
    const double f = 110 * std::pow(70.0 / 110.0, Smoothstep(t / 1.6));
    double s = 0;
    for (size_t k = 0; k < 3; ++k) s += groan[k].Saw(f * std::pow(2.0, (k - 1.0) * 22 / 1200));
    melt.SetLowPass(3000 * std::pow(400.0 / 3000.0, Smoothstep(t / 1.5)), 2.5);
    return melt.Process(s) * Ad(t, 0.02, 0.8);
  });
  MixInto(b, g, 0.0, 0.35);
  MixInto(b, Crackle(1.8, 900, 1602, [](double t) { return Ad(t, 0.01, 0.6); }), 0.0, 0.3);
  AddReverb(b, 0.6, 0.6, 0.2, 0);
  return Finish(b, STING_SECONDS);
}

std::vector<Buffer> StingCarpenterDoll() {
  Buffer b = StingHit(67, STING_SECONDS, 1701);
  // A hammer on a blade: inharmonic ringing, then the saw screaming.
  std::vector<Partial> metal;
  metal.emplace_back(523, 0.5, 0.9);
  metal.emplace_back(1427, 0.4, 0.7);
  metal.emplace_back(2791, 0.3, 0.5);
  metal.emplace_back(4611, 0.2, 0.3);
  Buffer m = Render(1.9, [&](double) {
    double s = 0;
    for (Partial& p : metal) s += p.Next();
    return s;
  });
  Fade(m, 0.0005, 0.3);
  MixInto(b, m, 0.0, 0.45);
  Oscillator blade, strokes;
  Biquad bladeBand = Biquad::BandPass(1500, 2);
  Buffer saw = Render(1.6, [&](double t) {
    const double f = 900 * std::pow(1600.0 / 900.0, Smoothstep(t / 0.6));
    bladeBand.SetBandPass(f * 1.4, 2);
    return bladeBand.Process(blade.Pulse(f, 0.12)) * (0.55 + 0.45 * strokes.Sine(28)) *
           Smoothstep(t / 0.08) * Ad(t, 0, 0.7);
  });
  MixInto(b, saw, 0.1, 0.55);
  AddReverb(b, 0.6, 0.4, 0.2, 0);
  return Finish(b, STING_SECONDS);
}

std::vector<Buffer> StingSiameseTwins() {
  Buffer b = StingHit(73, STING_SECONDS, 1801);
  // Two shrieks a semitone apart, taking the air from each other.
  for (int k = 0; k < 2; ++k) {
    Voice v;
    v.fromHz = 620 * (k == 0 ? 1.0 : 1.059);
    v.toHz = 1000 * (k == 0 ? 1.0 : 1.059);
    v.glideSeconds = 0.3;
    v.vibratoCents = 50;
    v.vibratoHz = k == 0 ? 6.0 : 6.7;
    v.start = k == 0 ? VOWEL_A : VOWEL_E;
    v.end = k == 0 ? VOWEL_E : VOWEL_I;
    v.q = 5;
    v.attack = 0.01;
    v.seconds = 1.7;
    v.release = 0.9;
    v.tremoloHz = 9;
    v.tremoloDepth = 0.8;
    v.seed = 1802 + static_cast<uint64_t>(k);
    Buffer s = Sing(v);
    if (k == 1) {
      // Opposite in the tremolo's cycle: a half period later.
      Buffer shifted(Frames(1.0 / 18.0), 0.0);
      shifted.insert(shifted.end(), s.begin(), s.end());
      s = std::move(shifted);
    }
    MixInto(b, s, 0.01, 0.5);
  }
  AddReverb(b, 0.65, 0.5, 0.22, 0);
  return Finish(b, STING_SECONDS);
}

// ---------------------------------------------------------------- effects

void AddBoxNote(Buffer& b, double midi, double cents, double at, double velocity, double length,
                uint64_t seed) {
  MixInto(b, MusicBoxNote(MidiToHz(midi, cents), velocity, length, seed), at);
}

std::vector<Buffer> SuccessEffectSfx() {
  Buffer b;
  // A little rising figure on the box, out of tune but kind.
  constexpr std::array<double, 4> NOTES{76, 81, 85, 88};
  constexpr std::array<double, 4> CENTS{12, -8, 15, -5};
  for (size_t k = 0; k < NOTES.size(); ++k)
    AddBoxNote(b, NOTES[k], CENTS[k], 0.07 * static_cast<double>(k), 0.8 - 0.1 * k, 1.1, 2001 + k);
  MixInto(b, Swish(0.5, 5000, 8000, 2, 2010, [](double t) { return Ad(t, 0.05, 0.15); }), 0.05,
          0.15);
  AddReverb(b, 0.6, 0.5, 0.3, 0);
  b.resize(Frames(1.25), 0.0);
  Fade(b, 0.001, 0.35);
  return Mono(b);
}

std::vector<Buffer> FailEffectSfx() {
  Buffer b;
  // The figure collapses: falling box notes, a dull thud, a sour drone.
  constexpr std::array<double, 3> NOTES{82, 81, 76};
  constexpr std::array<double, 3> CENTS{-20, 25, -35};
  for (size_t k = 0; k < NOTES.size(); ++k)
    AddBoxNote(b, NOTES[k], CENTS[k], 0.12 * static_cast<double>(k), 0.8, 1.3, 2101 + k);
  MixInto(b, Thump(100, 45, 0.18, 350, 0.6, 0.6, 2110), 0.24, 1.2);
  Oscillator d1, d2;
  Biquad droneTone = Biquad::LowPass(450, 0.8);
  Buffer drone = Render(1.3, [&](double t) {
    return droneTone.Process(d1.Saw(55) + d2.Saw(58.3)) * Smoothstep(t / 0.3) *
           Smoothstep((1.3 - t) / 0.6);
  });
  MixInto(b, drone, 0.2, 0.25);
  AddReverb(b, 0.7, 0.5, 0.3, 0);
  b.resize(Frames(1.6), 0.0);
  Fade(b, 0.001, 0.4);
  return Mono(b);
}

// A low room with something breathing in it, for the story cues.
Buffer Drone(double seconds, double rootHz, uint64_t seed) {
  Noise n(seed);
  Biquad rumble = Biquad::LowPass(170, 0.7);
  Oscillator a, b2, swell;
  return Render(seconds, [&](double) {
    const double room = rumble.Process(n.Brown()) * 3.0;
    const double tone = 0.5 * a.Sine(rootHz) + 0.3 * b2.Sine(rootHz * 1.498);
    return (room + tone * (0.7 + 0.3 * swell.Sine(0.4))) * 0.5;
  });
}

std::vector<Buffer> OpeningClosingStorySfx() {
  const double seconds = 6.0;
  Buffer b = Drone(seconds, 55, 2201);
  Fade(b, 1.5, 2.0);
  // A slow figure on the box, far off in the room.
  Buffer box;
  constexpr std::array<double, 5> NOTES{69, 76, 72, 71, 64};
  constexpr std::array<double, 5> AT{0.3, 1.0, 1.7, 2.45, 3.4};
  constexpr std::array<double, 5> CENTS{-10, 18, -25, 8, -30};
  for (size_t k = 0; k < NOTES.size(); ++k)
    AddBoxNote(box, NOTES[k], CENTS[k], AT[k], 0.7, 2.5, 2210 + k);
  AddReverb(box, 0.85, 0.45, 0.45, 0);
  MixInto(b, box, 0, 1.0);
  Buffer wind = Swish(3.0, 450, 950, 3, 2220,
                      [](double t) { return Smoothstep(t / 1.2) * Smoothstep((3.0 - t) / 1.5); });
  MixInto(b, wind, 2.0, 0.8);
  b.resize(Frames(seconds), 0.0);
  Fade(b, 0.01, 1.2);
  return Mono(b);
}

std::vector<Buffer> BridgingStorySfx() {
  const double seconds = 4.0;
  Buffer b = Drone(seconds, 65.4, 2301);
  Fade(b, 1.0, 1.5);
  Scale(b, 0.6);
  Buffer box;
  constexpr std::array<double, 3> NOTES{72, 76, 81};
  constexpr std::array<double, 3> AT{0.2, 0.65, 1.1};
  constexpr std::array<double, 3> CENTS{5, -12, -28};
  for (size_t k = 0; k < NOTES.size(); ++k)
    AddBoxNote(box, NOTES[k], CENTS[k], AT[k], 0.6 + 0.1 * k, 2.6, 2310 + k);
  AddReverb(box, 0.8, 0.5, 0.4, 0);
  MixInto(b, box, 0, 1.0);
  Buffer thread = Friction(1.2, 5200, 90, 2320, [](double t) {
    return Smoothstep(t / 0.4) * Smoothstep((1.2 - t) / 0.5);
  });
  MixInto(b, thread, 1.4, 0.12);
  b.resize(Frames(seconds), 0.0);
  Fade(b, 0.01, 1.0);
  return Mono(b);
}

// ---------------------------------------------------------------- music

struct Note {
  double beat;
  int midi;
  bool melody;
};

// A waltz lullaby in A minor: A A' B A'', eight bars each. Melody notes are
// (MIDI, beats); every bar also gets its chord as root, fifth and third.
std::vector<Note> Score() {
  struct Bar {
    std::vector<std::pair<int, double>> melody;
    std::array<int, 3> chord;  // root, third, fifth (MIDI, root octave)
  };
  constexpr std::array<int, 3> AM{57, 60, 64}, DM{50, 53, 57}, E{52, 56, 59}, F{53, 57, 60},
      C{48, 52, 55};
  const std::vector<Bar> bars = {
      // A
      {{{76, 2}, {72, 1}}, AM},
      {{{69, 2}, {71, 1}}, AM},
      {{{72, 1}, {74, 1}, {77, 1}}, DM},
      {{{76, 2}, {68, 1}}, E},
      {{{69, 2}, {72, 1}}, AM},
      {{{81, 2}, {79, 1}}, F},
      {{{77, 1}, {74, 1}, {71, 1}}, DM},
      {{{69, 3}}, AM},
      // A'
      {{{76, 2}, {72, 1}}, AM},
      {{{69, 2}, {71, 1}}, AM},
      {{{72, 1}, {74, 1}, {77, 1}}, DM},
      {{{76, 2}, {68, 1}}, E},
      {{{76, 1}, {81, 1}, {84, 1}}, AM},
      {{{81, 2}, {77, 1}}, F},
      {{{76, 1}, {74, 1}, {68, 1}}, E},
      {{{69, 3}}, AM},
      // B
      {{{84, 2}, {81, 1}}, F},
      {{{79, 2}, {76, 1}}, C},
      {{{77, 1}, {76, 1}, {74, 1}}, DM},
      {{{76, 2}, {72, 1}}, AM},
      {{{81, 1}, {84, 1}, {81, 1}}, F},
      {{{79, 2}, {76, 1}}, C},
      {{{74, 1}, {77, 1}, {76, 1}}, DM},
      {{{71, 3}}, E},
      // A''
      {{{76, 2}, {72, 1}}, AM},
      {{{69, 2}, {71, 1}}, AM},
      {{{72, 1}, {74, 1}, {77, 1}}, DM},
      {{{76, 2}, {68, 1}}, E},
      {{{69, 2}, {72, 1}}, AM},
      {{{81, 2}, {79, 1}}, F},
      {{{77, 1}, {74, 1}, {68, 1}}, E},
      {{{69, 2}}, AM},
  };
  std::vector<Note> notes;
  double beat = 0;
  for (const Bar& bar : bars) {
    double at = beat;
    for (const auto& [midi, beats] : bar.melody) {
      notes.push_back({at, midi, true});
      at += beats;
    }
    // Root, fifth, and the third an octave up: the low teeth of the comb,
    // under the tune rather than in its way.
    notes.push_back({beat, bar.chord[0], false});
    notes.push_back({beat + 1, bar.chord[2], false});
    notes.push_back({beat + 2, bar.chord[1] + 12, false});
    beat += 3;
  }
  return notes;
}

std::vector<Buffer> MainBgm() {
  const size_t n = Frames(MUSIC_SECONDS);
  const double beatSeconds = MUSIC_SECONDS / 96.0;
  Buffer boxL(n, 0.0), boxR(n, 0.0);

  // Each tooth of the comb is out of tune by its own fixed amount, and the
  // worn spring makes the whole box waver slowly.
  Rng rng(3001);
  std::array<double, 128> toothCents{};
  for (double& c : toothCents) c = rng.Range(-28, 28);
  uint64_t seed = 3100;
  for (const Note& note : Score()) {
    const double jitter = note.beat == 0 ? rng.Range(0, 0.02) : rng.Range(-0.025, 0.025);
    const double onset = note.beat * beatSeconds + jitter;
    const double wow = 9 * std::sin(TAU * 8 * onset / MUSIC_SECONDS);
    const double velocity = note.melody ? rng.Range(0.8, 1.0) : rng.Range(0.4, 0.55);
    const double hz = MidiToHz(note.midi, toothCents[static_cast<size_t>(note.midi)] + wow);
    const Buffer tone = MusicBoxNote(hz, velocity, 6.0, ++seed);
    const double pan = std::clamp((note.midi - 66) / 30.0, -0.6, 0.6);
    const double left = std::cos((pan + 1) * PI / 4), right = std::sin((pan + 1) * PI / 4);
    // Written round the loop, so the tails of the last bar ring on into
    // the first.
    auto start = static_cast<int64_t>(std::llround(onset * RATE));
    const auto loop = static_cast<int64_t>(n);
    start = ((start % loop) + loop) % loop;
    for (size_t i = 0; i < tone.size(); ++i) {
      const auto at = static_cast<size_t>((start + static_cast<int64_t>(i)) % loop);
      boxL[at] += tone[i] * left;
      boxR[at] += tone[i] * right;
    }
  }

  // The room and the reverb run round the loop twice and only the second
  // time is kept: their state at the end is then the state the start was
  // made with, so the join has no seam. Every slow movement completes whole
  // cycles in one loop.
  Reverb reverbL(0.82, 0.45, 0), reverbR(0.82, 0.45, 23);
  Biquad rumbleL = Biquad::LowPass(180, 0.7), rumbleR = Biquad::LowPass(180, 0.7);
  Biquad floorL = Biquad::HighPass(28, 0.7), floorR = Biquad::HighPass(28, 0.7);
  Biquad boxToneL = Biquad::LowPass(9000, 0.6), boxToneR = Biquad::LowPass(9000, 0.6);
  // A breath of air moving in the room, so the tone is there even on a
  // phone's speaker, which plays nothing of the rumble.
  Biquad airL = Biquad::BandPass(380, 0.8), airR = Biquad::BandPass(420, 0.8);
  Buffer outL(n), outR(n);
  Noise common(3201), ownL(3202), ownR(3203);
  for (int pass = 0; pass < 2; ++pass) {
    common.Rewind();
    ownL.Rewind();
    ownR.Rewind();
    for (size_t i = 0; i < n; ++i) {
      const double t = Seconds(i);
      const double breathing = 0.62 - 0.38 * std::cos(TAU * 6 * t / MUSIC_SECONDS);
      const double hum = 0.05 * std::sin(TAU * 55 * t) + 0.015 * std::sin(TAU * 110.0 * t) +
                         0.02 * std::sin(TAU * (55 + 30 / MUSIC_SECONDS) * t);
      const double c = common.Brown();
      double roomL =
          floorL.Process(rumbleL.Process(0.7 * c + 0.3 * ownL.Brown()) * 2.2 + hum) * breathing;
      double roomR =
          floorR.Process(rumbleR.Process(0.7 * c + 0.3 * ownR.Brown()) * 2.2 + hum) * breathing;
      roomL += 0.12 * airL.Process(ownL.Pink()) * breathing;
      roomR += 0.12 * airR.Process(ownR.Pink()) * breathing;
      const double dryL = boxToneL.Process(boxL[i]);
      const double dryR = boxToneR.Process(boxR[i]);
      const double mono = 0.5 * (dryL + dryR);
      const double wetL = 3.0 * reverbL.Process(mono);
      const double wetR = 3.0 * reverbR.Process(mono);
      if (pass == 1) {
        outL[i] = 0.8 * dryL + 0.4 * wetL + 0.2 * roomL;
        outR[i] = 0.8 * dryR + 0.4 * wetR + 0.2 * roomR;
      }
    }
  }
  // The loop is entered at its quietest instant in the moment before the
  // first downbeat, so starting the music from silence does not click
  // either; turning the loop keeps it seamless.
  size_t entry = 0;
  double quietest = std::abs(outL[0]) + std::abs(outR[0]);
  for (size_t i = n - Frames(0.25); i < n; ++i) {
    const double level = std::abs(outL[i]) + std::abs(outR[i]);
    if (level < quietest) {
      quietest = level;
      entry = i;
    }
  }
  std::rotate(outL.begin(), outL.begin() + static_cast<ptrdiff_t>(entry), outL.end());
  std::rotate(outR.begin(), outR.begin() + static_cast<ptrdiff_t>(entry), outR.end());
  return {std::move(outL), std::move(outR)};
}

// ---------------------------------------------------------------- tension

// The layer the game lays over the music as a doll's anger grows: a low
// drone whose two voices rub a semitone apart, a slow heartbeat, and a thin
// high whine of wet glass. Every periodic part turns a whole number of times
// in the loop and the filters run round it twice (only the second time is
// kept), so the loop has no seam; it is mastered on its own, like the music,
// and the game sets how much of it is heard.
std::vector<Buffer> TensionBgm() {
  const size_t n = Frames(TENSION_SECONDS);
  const double loop = TENSION_SECONDS;
  // Frequencies on the loop's own grid (whole cycles in 32 s).
  auto grid = [loop](double hz) { return std::round(hz * loop) / loop; };
  const double rootHz = grid(55.0), rubHz = grid(58.27), fifthHz = grid(82.4);
  const double glassHz = grid(MidiToHz(88, -20)), glass2Hz = grid(MidiToHz(88, 14));

  // The heartbeat, written round the loop: lub-dub once a second, the dub
  // softer, both a little late or early as a frightened heart is.
  Buffer heart(n, 0.0);
  Rng rng(4101);
  const auto beats = static_cast<int>(loop);
  for (int k = 0; k < beats; ++k) {
    const double at = k + rng.Range(-0.015, 0.015);
    const Buffer lub = Thump(95, 48, 0.09, 240, 0.2, 0.35, 4200 + static_cast<uint64_t>(k));
    const Buffer dub = Thump(80, 42, 0.07, 220, 0.1, 0.3, 4300 + static_cast<uint64_t>(k));
    for (const auto& [beat, offset, gain] :
         {std::tuple{&lub, 0.0, 0.9}, std::tuple{&dub, 0.24, 0.55}}) {
      const auto start = static_cast<int64_t>(std::llround((at + offset) * RATE));
      for (size_t i = 0; i < beat->size(); ++i) {
        const auto where =
            static_cast<size_t>(((start + static_cast<int64_t>(i)) % static_cast<int64_t>(n) +
                                 static_cast<int64_t>(n)) %
                                static_cast<int64_t>(n));
        heart[where] += (*beat)[i] * gain;
      }
    }
  }

  Oscillator root, rub, fifth, glass, glass2, tremor;
  Biquad droneL = Biquad::LowPass(260, 0.8), droneR = Biquad::LowPass(300, 0.8);
  Biquad floorL = Biquad::HighPass(30, 0.7), floorR = Biquad::HighPass(30, 0.7);
  Biquad hissL = Biquad::BandPass(2600, 2.5), hissR = Biquad::BandPass(3100, 2.5);
  Reverb reverbL(0.86, 0.5, 0), reverbR(0.86, 0.5, 29);
  Noise airL(4401), airR(4402);
  Buffer outL(n), outR(n);
  for (int pass = 0; pass < 2; ++pass) {
    airL.Rewind();
    airR.Rewind();
    for (size_t i = 0; i < n; ++i) {
      const double t = Seconds(i);
      // Slow swells: four a loop for the drone, three for the glass.
      const double rise = 0.65 - 0.35 * std::cos(TAU * 4 * t / loop);
      const double sheen = 0.5 - 0.5 * std::cos(TAU * 3 * t / loop);
      const double drone =
          0.55 * root.Saw(rootHz) + 0.45 * rub.Saw(rubHz) + 0.25 * fifth.Sine(fifthHz);
      const double shiver = 1 + 0.15 * tremor.Sine(grid(5.5));
      const double glassTone =
          (0.5 * glass.Sine(glassHz) + 0.5 * glass2.Sine(glass2Hz)) * sheen * shiver;
      const double dl = floorL.Process(droneL.Process(drone)) * rise;
      const double dr = floorR.Process(droneR.Process(drone)) * rise;
      const double hl = hissL.Process(airL.Pink()) * 0.25 * sheen;
      const double hr = hissR.Process(airR.Pink()) * 0.25 * sheen;
      const double wetL = reverbL.Process(0.6 * glassTone + hl);
      const double wetR = reverbR.Process(0.6 * glassTone + hr);
      if (pass == 1) {
        outL[i] = 0.7 * dl + 0.9 * heart[i] + 0.05 * glassTone + 0.5 * hl + 1.8 * wetL;
        outR[i] = 0.7 * dr + 0.9 * heart[i] + 0.05 * glassTone + 0.5 * hr + 1.8 * wetR;
      }
    }
  }
  // Entered at its quietest instant between two heartbeats, so the first
  // start does not click either; turning the loop keeps it seamless.
  size_t entry = 0;
  double quietest = std::abs(outL[0]) + std::abs(outR[0]);
  for (size_t i = Frames(0.6); i < Frames(0.95); ++i) {
    const double level = std::abs(outL[i]) + std::abs(outR[i]);
    if (level < quietest) {
      quietest = level;
      entry = i;
    }
  }
  std::rotate(outL.begin(), outL.begin() + static_cast<ptrdiff_t>(entry), outL.end());
  std::rotate(outR.begin(), outR.begin() + static_cast<ptrdiff_t>(entry), outR.end());
  return {std::move(outL), std::move(outR)};
}

}  // namespace

const std::vector<ClipRecipe>& ClipTable() {
  static const std::vector<ClipRecipe> TABLE = {
      {"MainBGM", 2, 120.0, -16, 0.3f, MainBgm},
      {"ClickButton", 1, 0.15, -22, 0.4f, ClickButton},
      {"CloseButton", 1, 0.15, -22, 0.4f, CloseButton},
      {"OpeningClosingStorySFX", 1, 8.0, -16, 0.2f, OpeningClosingStorySfx},
      {"BridgingStorySFX", 1, 8.0, -16, 0.2f, BridgingStorySfx},
      {"SewingSFX", 1, 1.0, -16, 0.4f, SewingSfx},
      {"SewStringSFX", 1, 1.5, -16, 0.4f, SewStringSfx},
      {"AngryBarAlteredMimicSFX", 1, 1.5, -16, 0.3f, AngerAlteredMimic},
      {"AngryBarMissingMarionetteSFX", 1, 1.5, -16, 0.3f, AngerMissingMarionette},
      {"AngryBarSuicideDollSFX", 1, 1.5, -16, 0.3f, AngerSuicideDoll},
      {"AngryBarSilentDollSFX", 1, 1.5, -16, 0.3f, AngerSilentDoll},
      {"AngryBarWaxDollSFX", 1, 1.5, -16, 0.3f, AngerWaxDoll},
      {"AngryBarCarpenterDollSFX", 1, 1.5, -16, 0.3f, AngerCarpenterDoll},
      {"AngryBarSiameseTwinsDollSFX", 1, 1.5, -16, 0.3f, AngerSiameseTwins},
      {"JumpscareAlteredMimicSFX", 1, 2.5, -14, 0.3f, StingAlteredMimic},
      {"JumpscareMissingMarionetteSFX", 1, 2.5, -14, 0.3f, StingMissingMarionette},
      {"JumpscareSuicideDollSFX", 1, 2.5, -14, 0.3f, StingSuicideDoll},
      {"JumpscareSilentDollSFX", 1, 2.5, -14, 0.3f, StingSilentDoll},
      {"JumpscareWaxDollSFX", 1, 2.5, -14, 0.3f, StingWaxDoll},
      {"JumpscareCarpenterDollSFX", 1, 2.5, -14, 0.3f, StingCarpenterDoll},
      {"JumpscareSiameseTwinsDollSFX", 1, 2.5, -14, 0.3f, StingSiameseTwins},
      {"SuccessEffectSFX", 1, 2.0, -16, 0.3f, SuccessEffectSfx},
      {"FailEffectSFX", 1, 2.0, -16, 0.3f, FailEffectSfx},
      // Not a sound identifier: the game streams it under the music itself.
      {"TensionBGM", 2, 40.0, -16, 0.3f, TensionBgm},
  };
  return TABLE;
}

const ClipRecipe* FindClip(std::string_view name) {
  for (const ClipRecipe& c : ClipTable())
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace grimsew::soundgen
