// The report a network player gets when an alliance between two sides changed.
#pragma once
#include <string>

// How a side is named: the controlling player's name with "さん", else the country's with "陣営".
struct AllianceSideLabel {
    std::string name;
    std::string suffix;
};

// The report of a concluded or broken alliance between a and b seen by the local country; empty when
// none is made (b is not alive, or b is another country and the sides' information is not open).
std::string FormatAllianceReport(bool conclude, int b, int local, bool bAlive, bool openInformation,
                                 const AllianceSideLabel& labelA, const AllianceSideLabel& labelB);
