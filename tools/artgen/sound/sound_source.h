// The readable sources of the data set's sounds: sections naming a wave file, each made of layers (a
// tone or a noise with its sweep and envelope) and, for music, voices playing notes at a tempo.
#pragma once
#include <string>
#include <vector>

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// A value that moves from one end to the other over the layer's length (exponentially, as pitch and
// cutoff are heard); a plain number is a sweep with both ends alike.
struct Sweep {
    double from = 0, to = 0;
};

struct Layer {
    Wave wave = Wave::Sine;
    Sweep freq{440, 440};      // Hz; for noise the low-pass cutoff
    double at = 0, length = 0;  // seconds
    double volume = 0.5;
    double attack = 0.005, decay = 0, release = 0.02;  // seconds, per second (exponential fall), seconds
    double vibratoDepth = 0, vibratoRate = 0;          // semitones, Hz
};

struct SoundSource {
    std::string file;  // relative to the program folder, with backslashes: "wave\exp0.wav"
    std::string where;  // "source.txt:12", for messages
    int rate = 22050;   // samples a second
    double peak = 0.8;  // the loudest sample after mixing, as a share of full scale
    double echoDelay = 0, echoGain = 0;
    std::vector<Layer> layers;
};

// Reads every section of one source file; throws std::runtime_error("file:line: message") at the first
// fault.
std::vector<SoundSource> ReadSoundSources(const std::string& path);
