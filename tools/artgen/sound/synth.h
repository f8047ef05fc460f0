// Renders a sound source into samples and writes them as a 16-bit mono PCM wave file.
#pragma once
#include <string>
#include <vector>

#include "sound_source.h"

std::vector<float> Render(const SoundSource& source);
void WriteWave(const std::string& path, const std::vector<float>& samples, int rate);
