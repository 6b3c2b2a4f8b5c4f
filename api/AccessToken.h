#pragma once

// Access tokens: the text every request for a user carries after "/qirt/".
// A token is four parts joined by "-": a check part, the third id (issued by
// the service), the account id and the plan id. The check part ties the token
// to its ids text with the salted digests of core/Hashes, so anyone holding
// the same fixed values can tell a genuine token from a made-up or altered
// one. None of these functions keeps state or reports an error: a token that
// is rejected reads as all ids 0.

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

struct QIRTIds {
    std::int32_t accountId = 0;
    std::int32_t planId = 0;
    std::int32_t thirdId = 0;

    friend bool operator==(const QIRTIds&, const QIRTIds&) = default;
};

// A new token for the ids, made now. Two tokens made in the same second from
// the same ids are equal.
std::string CreateQIRT(std::int32_t accountId, std::int32_t planId, std::int32_t thirdId);
// The same, made at the given moment (seconds since 1970).
std::string CreateQIRTAt(std::int32_t accountId, std::int32_t planId, std::int32_t thirdId, std::time_t now);

// Whole seconds from the start of the local year to the moment, as a token's
// time number (0 in the first second of a year).
std::int32_t QIRTTimeNumber(std::time_t now);

// The ids of a genuine token; all 0 when it does not have four parts or its
// check part does not fit its ids. A token whose account id is 0 or less (or
// does not read as a number) is returned as read, unchecked.
QIRTIds CheckQIRT(std::string_view token);

// The ids as written in a token, unchecked; all 0 only when the token does not
// have four parts.
QIRTIds GetIdsFromQIRT(std::string_view token);

// The check part for an ids text ("third-account-plan"), a time number and a
// random number.
std::string MakeQIRTCheckPart(std::string_view idsText, std::int32_t timeNumber, std::int32_t randomNumber);

// Whether the check part is genuine for the ids text.
bool CheckQIRTCheckPart(std::string_view checkPart, std::string_view idsText);

// Whether a token from outside (a reply, a setting, a file) may go into a
// request path: empty, or four runs of ASCII digits joined by "-".
bool IsPathSafeQIRT(std::string_view token);
