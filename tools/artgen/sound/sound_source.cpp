/*
 * Turns the text lines of a sound source into SoundSource records, each ending up as a flat list
 * of timed layers that Render can mix. A line is stripped of its comment, split into words and
 * handled by its first word. Tone and noise lines become a layer at once, while a voice line only
 * sets up state that later notes lines turn into layers, one per sounding note. The voice and the
 * tempo carry over from line to line and start afresh at a section header. The first fault throws,
 * so a caller gets the whole file or nothing.
 */
#include "sound_source.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

// Bounds the layers' ends and the music's cursor; the echo tail that Render adds comes on top.
constexpr double kLongestSound = 120;  // seconds
constexpr size_t kMostLayers = 20000;

[[noreturn]] void Fail(const std::string& where, const std::string& message) { throw std::runtime_error(where + ": " + message); }

// Trailing characters leave used short of the text's size, so "12abc" fails. The range test is
// negated so that a NaN, which std::stod accepts, fails as well.
double Number(const std::string& where, const std::string& text, double low, double high) {
    size_t used = 0;
    double v = 0;
    try {
        v = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || !(v >= low && v <= high))
        Fail(where, "'" + text + "' is not a number from " + std::to_string(low) + " to " + std::to_string(high));
    return v;
}

// "800>200" gives {800, 200} and "440" gives {440, 440}; a second '>' stays in the right-hand
// part, where Number refuses it.
Sweep SweepOf(const std::string& where, const std::string& text, double low, double high) {
    const size_t arrow = text.find('>');
    if (arrow == std::string::npos) {
        const double v = Number(where, text, low, high);
        return {v, v};
    }
    return {Number(where, text.substr(0, arrow), low, high), Number(where, text.substr(arrow + 1), low, high)};
}

Wave WaveOf(const std::string& where, const std::string& name) {
    static const std::map<std::string, Wave> names = {
        {"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle}, {"saw", Wave::Saw}, {"noise", Wave::Noise}};
    const auto it = names.find(name);
    if (it == names.end()) Fail(where, "unknown wave '" + name + "' (sine, square, triangle, saw, noise)");
    return it->second;
}

// The envelope and sound keys a layer and a voice share; false when the key is not one of them.
bool SetLayerKey(const std::string& where, Layer& l, const std::string& key, const std::string& value) {
    if (key == "wave") l.wave = WaveOf(where, value);
    else if (key == "volume") l.volume = Number(where, value, 0, 2);
    else if (key == "attack") l.attack = Number(where, value, 0, 10);
    else if (key == "decay") l.decay = Number(where, value, 0, 200);
    else if (key == "release") l.release = Number(where, value, 0, 10);
    else if (key == "vibrato") {
        const size_t at = value.find('@');
        if (at == std::string::npos) Fail(where, "vibrato is depth@rate, in semitones and Hz");
        l.vibratoDepth = Number(where, value.substr(0, at), 0, 12);
        l.vibratoRate = Number(where, value.substr(at + 1), 0, 50);
    } else return false;
    return true;
}

// A note: a letter A..G, an optional # or b and an octave 0..8 ("F#4"), or "x" for a noise voice's hit;
// the frequency in Hz.
double NoteFrequency(const std::string& where, const std::string& name, double hitFrequency) {
    if (name == "x") return hitFrequency;
    // Counted up from C, where the octave number changes, so A and B stand at 9 and 11.
    static const int semitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') Fail(where, "'" + name + "' is not a note (C4, F#3, Bb5, x, r)");
    int semitone = semitones[name[0] - 'A'];
    size_t pos = 1;
    if (name[pos] == '#') ++semitone, ++pos;
    else if (name[pos] == 'b') --semitone, ++pos;
    const int octave = static_cast<int>(Number(where, name.substr(pos), 0, 8));
    // For F#4 the semitone is 5 + 1 = 6 and the result 12 * 5 + 6 = 66, three below A4's 69, so
    // about 370 Hz.
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

struct VoiceState {
    bool open = false;
    Layer sound;           // wave, volume and envelope of every note
    double legato = 0.92;  // share of a note's beats it sounds
    double cursor = 0;     // in beats
    double hit = 2000;     // cutoff of a noise voice's hits
};

}  // namespace

std::vector<SoundSource> ReadSoundSources(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::vector<SoundSource> sources;
    VoiceState voice;
    double tempo = 120;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = path + ":" + std::to_string(number);
        if (const size_t hash = line.find('#'); hash != std::string::npos) {
            // A '#' after a note letter is a sharp; a comment starts at a '#' that begins a word.
            size_t h = hash;
            while (h != std::string::npos && h > 0 && line[h - 1] != ' ' && line[h - 1] != '\t') h = line.find('#', h + 1);
            // In "C#4:1 # bass" the first '#' follows a letter and is passed over; the second
            // follows a space, so the line is cut there.
            if (h != std::string::npos) line.erase(h);
        }
        std::istringstream words(line);
        std::string head;
        if (!(words >> head)) continue;
        if (head.front() == '[') {
            if (head.back() != ']' || head.size() < 3) Fail(where, "a section is [folder\\file.wav]");
            SoundSource next;
            // The name is only unwrapped here; OutputPath in sound_gen.cpp decides whether it may
            // become a path.
            next.file = head.substr(1, head.size() - 2);
            next.where = where;
            sources.push_back(next);
            voice = VoiceState{};
            tempo = 120;
            continue;
        }
        if (sources.empty()) Fail(where, "'" + head + "' before the first [section]");
        // Fetched anew for each line, since the push_back for a new section may move the vector's
        // elements.
        SoundSource& s = sources.back();
        std::vector<std::string> rest;
        for (std::string w; words >> w;) rest.push_back(w);
        // Has to pass before rest[0] or rest[1] is read, as the line may hold fewer words.
        auto need = [&](size_t n) { if (rest.size() != n) Fail(where, head + " takes " + std::to_string(n) + " value(s)"); };
        if (head == "rate") {
            need(1);
            s.rate = static_cast<int>(Number(where, rest[0], 8000, 44100));
        } else if (head == "peak") {
            need(1);
            s.peak = Number(where, rest[0], 0.05, 1);
        } else if (head == "echo") {
            need(2);
            s.echoDelay = Number(where, rest[0], 0.01, 2);
            s.echoGain = Number(where, rest[1], 0, 0.8);
        } else if (head == "tempo") {
            need(1);
            tempo = Number(where, rest[0], 20, 400);
        } else if (head == "tone" || head == "noise" || head == "voice") {
            Layer l;
            if (head == "noise") l.wave = Wave::Noise;
            VoiceState v;
            for (const std::string& w : rest) {
                const size_t eq = w.find('=');
                if (eq == std::string::npos) Fail(where, "'" + w + "' is not key=value");
                const std::string key = w.substr(0, eq), value = w.substr(eq + 1);
                if (SetLayerKey(where, l, key, value)) continue;
                // Both names set one field, which AddLayer reads as pitch or, for noise, as
                // cutoff. A voice takes neither, because its notes supply the frequency.
                if (head != "voice" && (key == "freq" || key == "cutoff")) l.freq = SweepOf(where, value, 10, 11000);
                else if (head != "voice" && key == "at") l.at = Number(where, value, 0, kLongestSound);
                else if (head != "voice" && key == "for") l.length = Number(where, value, 0.001, kLongestSound);
                else if (head == "voice" && key == "legato") v.legato = Number(where, value, 0.05, 1);
                else if (head == "voice" && key == "from") v.cursor = Number(where, value, 0, 1000);
                else if (head == "voice" && key == "hit") v.hit = Number(where, value, 10, 11000);
                else Fail(where, "unknown key '" + key + "' for " + head);
            }
            if (head == "voice") {
                // A new voice replaces the old one whole, cursor included, so it starts at its own
                // from= beat (0 by default) and can sound together with the layers of earlier
                // voices.
                v.open = true;
                v.sound = l;
                voice = v;
                continue;
            }
            // A length of 0 can only mean that for= was left out, as Number holds a given one to
            // at least 0.001.
            if (l.length <= 0) Fail(where, head + " needs for=<seconds>");
            if (l.at + l.length > kLongestSound) Fail(where, "the sound runs past " + std::to_string(kLongestSound) + " s");
            s.layers.push_back(l);
        } else if (head == "notes") {
            if (!voice.open) Fail(where, "notes before a voice");
            const double beat = 60.0 / tempo;
            for (const std::string& w : rest) {
                if (w == "|") continue;  // a bar line, for the reader
                const size_t colon = w.find(':');
                if (colon == std::string::npos) Fail(where, "'" + w + "' is note:beats");
                const double beats = Number(where, w.substr(colon + 1), 0.0625, 64);
                const std::string chord = w.substr(0, colon);
                // A rest adds no layer, yet the cursor below still moves on by its beats.
                if (chord != "r") {
                    // Notes joined by '+' sound together.
                    for (size_t from = 0; from <= chord.size();) {
                        // For "C4+E4" plus is 2, then the size 5, and from becomes 6, which ends
                        // the loop. A trailing '+' leaves an empty name that NoteFrequency
                        // refuses.
                        const size_t plus = std::min(chord.find('+', from), chord.size());
                        Layer l = voice.sound;
                        const double f = NoteFrequency(where, chord.substr(from, plus - from), voice.hit);
                        l.freq = {f, f};
                        l.at = voice.cursor * beat;
                        // At tempo 120 a beat is 0.5 s, so a 2-beat note with legato 0.92 sounds
                        // for 0.92 s while the cursor moves on by 1 s, leaving a short gap.
                        l.length = beats * beat * voice.legato;
                        s.layers.push_back(l);
                        from = plus + 1;
                    }
                }
                voice.cursor += beats;
                if (voice.cursor * beat > kLongestSound) Fail(where, "the music runs past " + std::to_string(kLongestSound) + " s");
            }
        } else {
            Fail(where, "unknown line '" + head + "' (rate, peak, echo, tempo, tone, noise, voice, notes)");
        }
        if (s.layers.size() > kMostLayers) Fail(where, "more than " + std::to_string(kMostLayers) + " layers");
    }
    // Faults here are reported at the section header's line. A section with just a voice or rests
    // counts as empty.
    for (const SoundSource& s : sources)
        if (s.layers.empty()) Fail(s.where, s.file + " has no tone, noise or notes");
    return sources;
}
