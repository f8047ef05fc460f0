// The alliance change report's text.
#include "alliance_report.h"
#include <cstdio>

// Picks a sentence by who is looking: b itself reads about labelA alone, while another country
// reads about both sides, and only with open information.
std::string FormatAllianceReport(bool conclude, int b, int local, bool bAlive, bool openInformation,
                                 const AllianceSideLabel& labelA, const AllianceSideLabel& labelB)
{
    if (!bAlive)
        return {};
    char text[512];
    if (b == local) {
        std::snprintf(text, sizeof text,
                      conclude ? "<%s>%sからの同盟締結を受諾しました。" : "<%s>%sとの同盟が破棄されました。",
                      labelA.name.c_str(), labelA.suffix.c_str());
        return text;
    }
    if (!openInformation)
        return {};
    // snprintf cuts the text at 511 bytes, so very long names lose the sentence's end.
    std::snprintf(text, sizeof text,
                  conclude ? "<%s>%sと<%s>%sの同盟が締結されました。" : "<%s>%sと<%s>%sの同盟が破棄されました。",
                  labelA.name.c_str(), labelA.suffix.c_str(), labelB.name.c_str(), labelB.suffix.c_str());
    return text;
}
