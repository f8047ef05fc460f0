// Night darkens towards blue; fog greys out and dims, so hidden hexes read as unknown at a glance.
#include "variants.h"

std::string VariantSuffix(Variant v) {
    switch (v) {
        case Variant::Day: return "";
        case Variant::Night: return "n";
        case Variant::Fog: return "_d";
        case Variant::NightFog: return "_dn";
    }
    return "";
}

Rgb ApplyVariant(Rgb c, Variant v) {
    const bool night = v == Variant::Night || v == Variant::NightFog;
    const bool fog = v == Variant::Fog || v == Variant::NightFog;
    if (fog) {
        const int grey = (c.r * 3 + c.g * 6 + c.b) / 10;
        c = Shade(Mix(c, Grey(grey), 0.6), 0.72);
    }
    if (night) c = Rgb(c.r * 42 / 100 + 6, c.g * 48 / 100 + 8, c.b * 70 / 100 + 18);
    return c;
}

void ApplyVariant(Image& image, Variant v) {
    image.MapColours([v](Rgb c) { return ApplyVariant(c, v); });
}
