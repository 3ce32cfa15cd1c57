// Writes the program's two sounds: a crisp key click and a soft, airy whoosh. Both are mono
// 22,050 Hz 16-bit PCM; the lengths of their sound data (594 and 13,274 bytes) are part of the
// program's feel (the click blocks the panel for about 13 ms, the whoosh for about 301 ms).
//
// The noise comes from a fixed-seed generator, so every run writes the same bytes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int SampleRate = 22050;
constexpr double Pi = std::numbers::pi;

class Noise
{
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    // Uniform in -1..1.
    double Next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    uint32_t state_;
};

// Chamberlin state-variable filter; stable while the centre stays well under a sixth of the rate.
class BandPass
{
public:
    double Run(double input, double centre, double q)
    {
        const double f = 2.0 * std::sin(Pi * centre / SampleRate);
        low_ += f * band_;
        const double high = input - low_ - band_ / q;
        band_ += f * high;
        return band_;
    }

private:
    double low_ = 0.0;
    double band_ = 0.0;
};

std::vector<double> MakeClick(int samples)
{
    std::vector<double> out(static_cast<size_t>(samples));
    Noise noise(0x2545F491u);
    double previous = 0.0;
    for (int i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        // A hard, bright transient (differentiated noise) over two short pings: the key's tick and
        // its body.
        const double white = noise.Next();
        const double bright = (white - previous) * std::exp(-t / 0.0006);
        previous = white;
        const double tick = std::sin(2 * Pi * 3150 * t) * std::exp(-t / 0.0018);
        const double body = std::sin(2 * Pi * 1180 * t) * std::exp(-t / 0.0032);
        out[static_cast<size_t>(i)] = 0.45 * bright + 0.55 * tick + 0.35 * body;
    }
    return out;
}

std::vector<double> MakeWhoosh(int samples)
{
    std::vector<double> out(static_cast<size_t>(samples));
    Noise noise(0x9E3779B9u);
    BandPass sweep;
    BandPass air;
    for (int i = 0; i < samples; ++i) {
        const double x = static_cast<double>(i) / (samples - 1); // 0..1 over the sound
        // The band rises fast and falls back slowly, as air pushed past the ear.
        const double centre = 260.0 + 2300.0 * std::pow(std::sin(Pi * std::pow(x, 0.7)), 2.0);
        const double white = noise.Next();
        const double body = sweep.Run(white, centre, 1.1);
        const double hiss = air.Run(white, 3400.0, 0.7);
        // Smooth swell peaking at about 40 % of the length, silent at both ends.
        const double swell = std::pow(std::sin(Pi * std::pow(x, 0.75)), 2.0);
        out[static_cast<size_t>(i)] = swell * (0.8 * body + 0.18 * hiss);
    }
    return out;
}

std::vector<int16_t> ToPcm(std::vector<double> wave, double peak, size_t fadeIn)
{
    double largest = 0.0;
    for (double v : wave) {
        largest = std::max(largest, std::abs(v));
    }
    // Short fades so the sound never starts or stops with a step; the click keeps its attack.
    for (size_t i = 0; i < fadeIn; ++i) {
        wave[i] *= static_cast<double>(i) / static_cast<double>(fadeIn);
    }
    const size_t fadeOut = std::min<size_t>(48, wave.size() / 4);
    for (size_t i = 0; i < fadeOut; ++i) {
        wave[wave.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fadeOut);
    }
    std::vector<int16_t> pcm;
    pcm.reserve(wave.size());
    for (double v : wave) {
        pcm.push_back(static_cast<int16_t>(std::lround(std::clamp(v / largest * peak, -1.0, 1.0) * 32767.0)));
    }
    return pcm;
}

void Put32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

void Put16(std::string& out, uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

bool WriteWave(const std::string& path, const std::vector<int16_t>& pcm)
{
    const auto dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    std::string out = "RIFF";
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, SampleRate);
    Put32(out, SampleRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (int16_t s : pcm) {
        Put16(out, static_cast<uint16_t>(s));
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // 594 and 13,274 bytes of sound data: 297 and 6,637 samples.
    const bool ok = WriteWave(folder + "/menuklik.wav", ToPcm(MakeClick(297), 0.72, 3)) &&
                    WriteWave(folder + "/woosh.wav", ToPcm(MakeWhoosh(6637), 0.5, 48));
    if (!ok) {
        std::fprintf(stderr, "cannot write the sounds into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
