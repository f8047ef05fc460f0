// Day, night and fogged forms of the map's pictures, and the file-name suffixes that tell them apart.
#pragma once
#include <string>

#include "image.h"

enum class Variant { Day, Night, Fog, NightFog };
inline constexpr Variant kVariants[] = {Variant::Day, Variant::Night, Variant::Fog, Variant::NightFog};

// "", "n", "_d" and "_dn": land32_base.bmp, land32_basen.bmp, land32_base_d.bmp, land32_base_dn.bmp.
std::string VariantSuffix(Variant v);
Rgb ApplyVariant(Rgb c, Variant v);
// Every pixel but the key.
void ApplyVariant(Image& image, Variant v);
