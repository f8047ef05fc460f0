// A TrueType font read from a file: glyph outlines as paths, and text drawn with them.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "raster.h"

class TrueTypeFont {
public:
    // Throws std::runtime_error when the file is missing or not a TrueType-outline font.
    explicit TrueTypeFont(const std::string& path);

    // Outline of the text in pixels, its origin the top-left corner of a line of height px.
    Path TextPath(const std::string& utf8, double px, double x, double y) const;
    double TextWidth(const std::string& utf8, double px) const;

private:
    uint32_t GlyphIndex(uint32_t codepoint) const;
    void AppendGlyph(Path& out, uint32_t glyph, double scale, double x, double baseline, int depth) const;
    double Advance(uint32_t glyph) const;
    size_t Table(const char* tag) const;

    std::vector<uint8_t> data;
    std::map<std::string, size_t> tables;
    int unitsPerEm = 0, ascender = 0, descender = 0, longLoca = 0, metricsCount = 0, glyphCount = 0;
    std::map<uint32_t, uint32_t> cmap;
};

std::vector<uint32_t> DecodeUtf8(const std::string& text);
