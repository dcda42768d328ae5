#pragma once
// Text helpers of the settings XML tree. Case folding is ASCII only.
#include <string>
#include <string_view>

// True when both are equal after upper-casing the ASCII letters.
bool XmlSameText(std::string_view A, std::string_view B);
// Part before (Before) or after the first Sep; when Sep is missing "" (EmptyIfMissing) or S.
std::string XmlSplitAt(std::string_view S, std::string_view Sep, bool Before, bool EmptyIfMissing);
// Replaces the first (or with All every) occurrence of Old by New.
std::string XmlReplaceText(std::string_view S, std::string_view Old, std::string_view New,
                           bool IgnoreCase, bool All);

// Entity coding of texts and attribute values: & < > " are written as entities; reading
// decodes &amp; &lt; &gt; &quot; &apos; and leaves anything else as it stands.
std::string XmlEscape(std::string_view S);
std::string XmlUnescape(std::string_view S);
