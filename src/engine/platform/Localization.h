#pragma once
// Display texts of terms in the player's language, from assets/localization.tsv
// (one term a line: the term, then a column per language, English first).
// A term with no entry is shown as the term itself.
#include <string>

namespace engine {

class Localization {
public:
    static std::string Translate(const std::string& term);
    // Language code of a column ("en", ...); unknown codes fall back to English.
    static void SetLanguage(const std::string& code);
    static const std::string& Language();
    // Loads the table again (tests point MAZE_ASSETS elsewhere first).
    static void Reload();
};

}  // namespace engine
