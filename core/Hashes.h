#pragma once

// Short decimal digests shared with the cloud service: the four-digit hash,
// the credential code sent at log-in and the salted id digest used in access
// tokens, preview names and document links.
//
// The constants inside them are fixed: every builder and checker (this
// program and the service) must use the same ones. They make a text
// recognisable as genuine, they do not keep it secret.

#include <cstdint>
#include <string>
#include <string_view>

// An integer 1000 ... 9999 from a UTF-8 text: the text as UTF-16 code units
// (invalid UTF-8 skipped), the low eight bits of each unit through a
// multiply-and-add hash modulo a 16-bit prime, then the last four decimal
// digits, raised into 1000 ... 9999 when below 1000. Never fails.
int HashToFourDigits(std::string_view text);

// Eight digits: four from (a + "/" + b), four from (b + "/" + a). Log-in and
// sign-up pass the e-mail address as a and the password as b.
std::string MakeCredentialCode(std::string_view a, std::string_view b);

// The salted digest of an id: four digits, a decimal product, four check
// digits. UnhashIdWithSalts gives the id back without the words.
std::string HashIdWithSalts(std::int32_t id, std::string_view word1, std::string_view word2);

// The digest at the heart of an access token's check part: HashIdWithSalts of
// the token's time number with the decimal random number as the first word and
// the tokens' fixed two-letter word as the second.
std::string HashTokenTimeWithSalts(std::int32_t timeNumber, std::string_view randomWord);

// The id carried by a digest of HashIdWithSalts; 0 when the digest is shorter
// than 12 characters, its check digits do not match or it carries no id.
std::int32_t UnhashIdWithSalts(std::string_view digest);
