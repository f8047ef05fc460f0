// TrueType reader: table directory, cmap (formats 4 and 12), loca/glyf outlines with quadratic curves.
#include "truetype.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace {

// Reads a TrueType file into memory once, indexes its tables and builds a map from codepoint to
// glyph in the constructor; after that, outlines and widths are decoded from the raw bytes on
// demand. Text flows from UTF-8 to codepoints, to glyph numbers, to contours of straight segments
// in pixels, with the pen position moving on by each glyph's advance. TextPath and TextWidth share
// the same scale and advances, so measured and drawn text agree. Kerning and line breaks play no
// part.
constexpr int kCurveSteps = 6;

}  // namespace

// The lead byte gives the number of continuation bytes and supplies the high bits; each
// continuation byte adds six more. C3 A9 becomes (3 << 6) | 0x29 = 0xE9. The input must be valid
// UTF-8, because continuation bytes are masked without checking their top bits; just a sequence
// cut off at the end throws.
std::vector<uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const uint8_t c = static_cast<uint8_t>(text[i]);
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        if (i + extra >= text.size() && extra > 0) throw std::runtime_error("truncated UTF-8 text");
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<uint8_t>(text.at(i + k)) & 0x3F);
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

// Font data is big-endian, so the bytes are combined by hand, independent of the machine. Reading
// past the end of the file throws instead of returning rubbish.
static uint32_t U16(const std::vector<uint8_t>& d, size_t at) {
    if (at + 2 > d.size()) throw std::runtime_error("font table out of range");
    return (d[at] << 8) | d[at + 1];
}
// Reinterprets the 16 bits as two's complement: 0xFFFF becomes -1.
static int S16(const std::vector<uint8_t>& d, size_t at) { return static_cast<int16_t>(U16(d, at)); }
static uint32_t U32(const std::vector<uint8_t>& d, size_t at) { return (U16(d, at) << 16) | U16(d, at + 2); }

TrueTypeFont::TrueTypeFont(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot open the font " + path);
    data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    const uint32_t count = U16(data, 4);
    for (uint32_t i = 0; i < count; ++i) {
        // The directory starts at byte 12 with 16-byte records: tag, checksum, offset, length.
        // Just the tag and the offset are kept, so later reads are bounded by the file and not by
        // the table.
        const size_t rec = 12 + 16 * static_cast<size_t>(i);
        tables[std::string(reinterpret_cast<const char*>(&data.at(rec)), 4)] = U32(data, rec + 8);
    }
    // Covers all tags that Table is asked for in this class, so later lookups cannot miss. Fonts
    // with PostScript outlines have no glyf table and are refused here.
    for (const char* need : {"head", "hhea", "hmtx", "maxp", "loca", "glyf", "cmap"})
        if (!tables.count(need)) throw std::runtime_error(path + ": not a TrueType-outline font (no " + need + ")");
    unitsPerEm = static_cast<int>(U16(data, Table("head") + 18));
    // Zero means that loca holds 16-bit offsets divided by two, otherwise 32-bit byte offsets;
    // AppendGlyph depends on this.
    longLoca = S16(data, Table("head") + 50);
    ascender = S16(data, Table("hhea") + 4);
    descender = S16(data, Table("hhea") + 6);
    metricsCount = static_cast<int>(U16(data, Table("hhea") + 34));
    glyphCount = static_cast<int>(U16(data, Table("maxp") + 4));

    const size_t cmapAt = Table("cmap");
    size_t best = 0;
    int bestFormat = 0;
    for (uint32_t i = 0, n = U16(data, cmapAt + 2); i < n; ++i) {
        const size_t rec = cmapAt + 4 + 8 * static_cast<size_t>(i);
        const uint32_t platform = U16(data, rec), encoding = U16(data, rec + 2);
        const size_t sub = cmapAt + U32(data, rec + 4);
        const int format = static_cast<int>(U16(data, sub));
        // The full-range table (format 12) wins wherever it stands in the list; the check on
        // bestFormat in the next test stops a later format 4 table, limited to 16-bit codepoints,
        // from replacing it.
        if (platform == 3 && encoding == 10 && format == 12) best = sub, bestFormat = 12;
        if (platform == 3 && encoding == 1 && format == 4 && bestFormat != 12) best = sub, bestFormat = 4;
    }
    if (bestFormat == 12) {
        for (uint32_t g = 0, n = U32(data, best + 12); g < n; ++g) {
            const size_t grp = best + 16 + 12 * static_cast<size_t>(g);
            const uint32_t start = U32(data, grp), end = U32(data, grp + 4), glyph = U32(data, grp + 8);
            // Glyph numbers run in step with the codepoints: a group starting at 0x4E00 with glyph
            // 100 maps 0x4E02 to 102. The 0x30000 limit bounds the map's size and keeps c from
            // wrapping round when end is the largest 32-bit value.
            for (uint32_t c = start; c <= end && c < 0x30000; ++c) cmap[c] = glyph + (c - start);
        }
    } else if (bestFormat == 4) {
        const uint32_t segs = U16(data, best + 6) / 2;
        // Four parallel arrays follow one another, with two padding bytes after the first. With 3
        // segments, starts is 8 bytes after ends, and the other two follow at steps of 6.
        const size_t ends = best + 14, starts = ends + 2 * segs + 2, deltas = starts + 2 * segs, offsets = deltas + 2 * segs;
        for (uint32_t s = 0; s < segs; ++s) {
            const uint32_t end = U16(data, ends + 2 * s), start = U16(data, starts + 2 * s);
            const uint32_t delta = U16(data, deltas + 2 * s), ro = U16(data, offsets + 2 * s);
            // The last segment is a terminator at 0xFFFF, which is not a character.
            for (uint32_t c = start; c <= end && c != 0xFFFF; ++c) {
                uint32_t g;
                if (ro == 0) {
                    // Addition modulo 65536 lets an unsigned delta act as a negative one: 0x41 +
                    // 0xFFE4 = 0x10025, which gives glyph 0x25.
                    g = (c + delta) & 0xFFFF;
                } else {
                    // A non-zero range offset counts from the position of its own array entry, so
                    // that address is part of the sum. A zero found there means no glyph and must
                    // not receive the delta.
                    g = U16(data, offsets + 2 * s + ro + 2 * (c - start));
                    if (g != 0) g = (g + delta) & 0xFFFF;
                }
                if (g != 0) cmap[c] = g;
            }
        }
    } else {
        throw std::runtime_error(path + ": no Unicode character map");
    }
}

size_t TrueTypeFont::Table(const char* tag) const { return tables.at(tag); }

// Unmapped characters yield glyph 0, the font's missing-character glyph, so they still draw and
// take up width.
uint32_t TrueTypeFont::GlyphIndex(uint32_t codepoint) const {
    auto it = cmap.find(codepoint);
    return it == cmap.end() ? 0 : it->second;
}

// The result is in font units. Glyphs past the last full metrics record share its advance: with 3
// records, glyph 10 uses record 2.
double TrueTypeFont::Advance(uint32_t glyph) const {
    const uint32_t i = std::min<uint32_t>(glyph, static_cast<uint32_t>(metricsCount - 1));
    return U16(data, Table("hmtx") + 4 * static_cast<size_t>(i));
}

void TrueTypeFont::AppendGlyph(Path& out, uint32_t glyph, double scale, double x, double baseline, int depth) const {
    // The depth limit ends composite glyphs that refer to themselves, directly or in a circle;
    // such parts add nothing and raise no error.
    if (glyph >= static_cast<uint32_t>(glyphCount) || depth > 4) return;
    const size_t loca = Table("loca");
    const size_t start = longLoca ? U32(data, loca + 4 * glyph) : 2 * U16(data, loca + 2 * glyph);
    // The entry after the glyph's own marks its end, which works for the last glyph too because
    // loca has one extra entry. Equal offsets mean an empty outline, such as a space.
    const size_t end = longLoca ? U32(data, loca + 4 * (glyph + 1)) : 2 * U16(data, loca + 2 * (glyph + 1));
    if (end <= start) return;
    const size_t g = Table("glyf") + start;
    const int contours = S16(data, g);
    // A negative count marks a composite glyph: a list of other glyphs with offsets, starting
    // after the 10-byte header. Bit 0x20 says that another part follows, and its initial value
    // lets the loop start.
    if (contours < 0) {
        size_t p = g + 10;
        for (uint32_t flags = 0x20; flags & 0x20;) {
            flags = U16(data, p);
            const uint32_t part = U16(data, p + 2);
            p += 4;
            double dx, dy;
            if (flags & 1) {
                dx = S16(data, p), dy = S16(data, p + 2);
                p += 4;
            } else {
                dx = static_cast<int8_t>(data.at(p)), dy = static_cast<int8_t>(data.at(p + 1));
                p += 2;
            }
            // The optional scale fields take 2, 4 or 8 bytes and must be stepped over, or the next
            // component would be read from the wrong place.
            if (flags & 0x8) p += 2;
            else if (flags & 0x40) p += 4;
            else if (flags & 0x80) p += 8;
            // Scaled components are not used by the program's texts; offsets are enough for accents.
            AppendGlyph(out, part, scale, x + dx * scale, baseline - dy * scale, depth + 1);
        }
        return;
    }
    std::vector<int> ends(static_cast<size_t>(contours));
    for (int i = 0; i < contours; ++i) ends[static_cast<size_t>(i)] = static_cast<int>(U16(data, g + 10 + 2 * i));
    const int points = contours ? ends.back() + 1 : 0;
    size_t p = g + 10 + 2 * static_cast<size_t>(contours);
    // Skips the hinting instructions: a 16-bit length, then that many bytes.
    p += 2 + U16(data, p);
    std::vector<uint8_t> flags;
    while (static_cast<int>(flags.size()) < points) {
        const uint8_t f = data.at(p++);
        flags.push_back(f);
        // Bit 8 means the next byte tells how many more times this flag applies, so a flag
        // followed by 3 covers four points.
        if (f & 8)
            for (int r = data.at(p++); r > 0; --r) flags.push_back(f);
    }
    std::vector<double> xs(static_cast<size_t>(points)), ys(static_cast<size_t>(points));
    int v = 0;
    for (int i = 0; i < points; ++i) {
        const uint8_t f = flags[static_cast<size_t>(i)];
        // Coordinates are stored as differences. Bit 2 means one byte whose sign is in bit 16;
        // without bit 2, bit 16 means unchanged, and otherwise a signed 16-bit step follows. From
        // 100, a byte 5 with bit 16 clear gives 95.
        if (f & 2) v += (f & 16) ? data.at(p++) : -static_cast<int>(data.at(p++));
        else if (!(f & 16)) v += S16(data, p), p += 2;
        xs[static_cast<size_t>(i)] = v;
    }
    // The y values follow the x values in the data, so p carries on while the running sum starts
    // again at zero.
    v = 0;
    for (int i = 0; i < points; ++i) {
        const uint8_t f = flags[static_cast<size_t>(i)];
        if (f & 4) v += (f & 32) ? data.at(p++) : -static_cast<int>(data.at(p++));
        else if (!(f & 32)) v += S16(data, p), p += 2;
        ys[static_cast<size_t>(i)] = v;
    }
    // Font y grows upward and pixel y downward, hence the subtraction.
    auto toPixel = [&](double fx, double fy) { return Pt{x + fx * scale, baseline - fy * scale}; };
    int first = 0;
    for (int c = 0; c < contours; ++c) {
        const int last = ends[static_cast<size_t>(c)];
        const int n = last - first + 1;
        if (n < 2) {
            first = last + 1;
            continue;
        }
        // Indices wrap modulo n, so the walk below can run past the last point and close the
        // contour.
        auto on = [&](int k) { return (flags[static_cast<size_t>(first + (k % n))] & 1) != 0; };
        auto pt = [&](int k) { return Pt{xs[static_cast<size_t>(first + (k % n))], ys[static_cast<size_t>(first + (k % n))]}; };
        // Start at an on-curve point, or at the midpoint of two off-curve points.
        int s = 0;
        while (s < n && !on(s)) ++s;
        Pt startPt = s < n ? pt(s) : Pt{(pt(0).x + pt(1).x) / 2, (pt(0).y + pt(1).y) / 2};
        if (s == n) s = 0;
        Contour contour{toPixel(startPt.x, startPt.y)};
        Pt current = startPt;
        for (int k = 1; k <= n; ++k) {
            const int idx = s + k;
            if (on(idx)) {
                current = pt(idx);
                contour.push_back(toPixel(current.x, current.y));
                continue;
            }
            const Pt control = pt(idx);
            // Two control points in a row imply an on-curve point halfway between them, which ends
            // this curve and begins the next.
            Pt next = on(idx + 1) ? pt(idx + 1) : Pt{(control.x + pt(idx + 1).x) / 2, (control.y + pt(idx + 1).y) / 2};
            // Starts at 1 because the curve's first point is already in the contour. At t = 3 the
            // weights are 0.25, 0.5 and 0.25.
            for (int t = 1; t <= kCurveSteps; ++t) {
                const double u = static_cast<double>(t) / kCurveSteps;
                const double qx = (1 - u) * (1 - u) * current.x + 2 * (1 - u) * u * control.x + u * u * next.x;
                const double qy = (1 - u) * (1 - u) * current.y + 2 * (1 - u) * u * control.y + u * u * next.y;
                contour.push_back(toPixel(qx, qy));
            }
            current = next;
            // An on-curve end point has just been used up by the curve; without this step it would
            // be added again as a line.
            if (on(idx + 1)) ++k;
        }
        out.push_back(contour);
        first = last + 1;
    }
}

Path TrueTypeFont::TextPath(const std::string& utf8, double px, double x, double y) const {
    // px spans ascender to descender, not the em; descender is normally negative, so subtracting
    // it adds. With 1800, -600 and px = 12 the scale is 0.005. The baseline is then rounded to a
    // whole pixel: y = 10 gives 10 + 9 = 19.
    const double scale = px / (ascender - descender);
    const double baseline = std::round(y + ascender * scale);
    Path out;
    for (uint32_t cp : DecodeUtf8(utf8)) {
        const uint32_t glyph = GlyphIndex(cp);
        AppendGlyph(out, glyph, scale, x, baseline, 0);
        x += Advance(glyph) * scale;
    }
    return out;
}

// Sums advances rather than measuring ink, so trailing spaces count.
double TrueTypeFont::TextWidth(const std::string& utf8, double px) const {
    const double scale = px / (ascender - descender);
    double w = 0;
    for (uint32_t cp : DecodeUtf8(utf8)) w += Advance(GlyphIndex(cp)) * scale;
    return w;
}
