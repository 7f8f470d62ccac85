// Writes every synthesized clip as NAME.wav into a folder, to listen to the
// game's sounds or inspect them with audio tools, and prints how long the
// rendering took and a hash of each clip's samples (the ones SynthTest pins).
// Run from the repository's root, which has the audio files under assets/.
// Not part of the build:
//   g++ -std=c++20 -O2 -I. tools/audio/wav_dump.cpp engine/audio/Synth.cpp -o /tmp/wavdump
//   /tmp/wavdump OUT_DIR [SAMPLE_RATE]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Synth.h"
#include "engine/audio/WavFile.h"

int main(int argc, char** argv) {
  using groove::audio::Synth;
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: " << argv[0] << " OUT_DIR [SAMPLE_RATE]\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const int rate = argc == 3 ? std::atoi(argv[2]) : 44100;
  if (rate < Synth::kMinSampleRate || rate > Synth::kMaxSampleRate) {
    std::cerr << "sample rate " << argv[2] << " is outside " << Synth::kMinSampleRate << ".."
              << Synth::kMaxSampleRate << "\n";
    return 2;
  }
  // Built without the asset library, so the files are handed over as the
  // web's worker is handed them: the effects first.
  for (auto [file, load] : {std::pair{Synth::kEffectsFile, &Synth::LoadEffects},
                            std::pair{Synth::kSongsFile, &Synth::LoadSongs}}) {
    std::ifstream in(std::string("assets/") + file);
    std::stringstream text;
    text << in.rdbuf();
    try {
      load(text.str(), file);
    } catch (const std::exception& e) {
      std::cerr << e.what() << "\n";
      return 1;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::cerr << dir.string() << ": " << ec.message() << "\n";
    return 1;
  }
  double total = 0.0;
  std::vector<int16_t> samples;
  for (const std::string& name : Synth::ClipNames()) {
    const auto start = std::chrono::steady_clock::now();
    Synth::Render(name, rate, samples);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    total += ms;
    const auto path = dir / (name + ".wav");
    if (!groove::audio::WriteStereoWav16(path.string(), rate, samples)) {
      std::cerr << path.string() << ": cannot write\n";
      return 1;
    }
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (int16_t v : samples) hash = (hash ^ static_cast<std::uint16_t>(v)) * 1099511628211ull;
    std::printf("%-18s %7.3f s  rendered in %6.1f ms  hash %016llx\n", name.c_str(),
                Synth::ClipLength(name), ms, static_cast<unsigned long long>(hash));
  }
  std::printf("total render time %.1f ms\n", total);
  return 0;
}
