#pragma once

// Checks of the address and postcode a surveyor types for a plan.

#include <string>
#include <string_view>

class CAddressChecker {
public:
    // True when the first line (the text before the first "\r\n") has more
    // than 3 characters.
    static bool m_IsAddressOK(std::string_view address);

    // True when the trimmed postcode has an accepted form for the country
    // code: GB (with or without its space), US (12345 or 12345-6789), CA
    // (A1A 1A1, with or without the space), AU and NZ (four digits). Letters
    // may be of either case. Every other country code, the empty one included,
    // accepts any postcode.
    static bool m_IsPostcodeOK(std::string_view postcode, std::string_view countryCode);
};

// The postcode trimmed of blanks and, when it is one of the six UK forms
// written without the space (A99AA, A999AA, A9A9AA, AA99AA, AA999AA,
// AA9A9AA), with one space before the last three characters. Letters keep
// their case; any other text comes back trimmed only.
std::string FormatUKPostcode(std::string_view postcode);
