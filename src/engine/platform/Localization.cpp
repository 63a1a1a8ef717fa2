/*
 * Parses a tab-separated table into rows keyed by term and picks a cell by the current language's
 * column. The table is loaded at the first Translate or on Reload, and both share one global
 * table. A language chosen before loading is remembered and matched to its column afterwards.
 */
#include "engine/platform/Localization.h"

#include <map>
#include <sstream>
#include <vector>

#include "engine/platform/Assets.h"

namespace engine {

namespace {

struct Table {
    bool loaded = false;
    std::vector<std::string> languages;
    std::map<std::string, std::vector<std::string>> rows;
    std::string language = "en";
    size_t column = 0;
};

Table g_table;

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> out;
    std::string cell;
    // A trailing tab adds no empty cell, so a row can be shorter than the header.
    std::istringstream in(line);
    while (std::getline(in, cell, '\t')) out.push_back(cell);
    return out;
}

void Load() {
    // Set even if the read fails, so a missing file is not tried again at each Translate.
    g_table.loaded = true;
    g_table.languages.clear();
    g_table.rows.clear();
    const auto text = ReadAsset("localization.tsv");
    if (!text) return;
    std::istringstream in(*text);
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        auto cells = SplitTabs(line);
        if (cells.size() < 2) continue;
        const std::string term = cells[0];
        // With the term removed, cell 0 is the first language in the header and rows alike.
        cells.erase(cells.begin());
        if (header) {
            g_table.languages = cells;
            header = false;
        } else {
            g_table.rows[term] = cells;
        }
    }
    // The column depends on the header just read, so it is looked up again.
    Localization::SetLanguage(g_table.language);
}

}  // namespace

void Localization::Reload() { Load(); }

void Localization::SetLanguage(const std::string& code) {
    g_table.language = code;
    g_table.column = 0;
    for (size_t i = 0; i < g_table.languages.size(); ++i)
        if (g_table.languages[i] == code) g_table.column = i;
}

const std::string& Localization::Language() { return g_table.language; }

std::string Localization::Translate(const std::string& term) {
    if (!g_table.loaded) Load();
    auto it = g_table.rows.find(term);
    if (it == g_table.rows.end() || it->second.empty()) return term;
    const auto& row = it->second;
    // A short row or an empty cell falls back to the first language: with column 1, a row holding
    // only "Play" gives "Play".
    if (g_table.column < row.size() && !row[g_table.column].empty()) return row[g_table.column];
    return row[0];
}

}  // namespace engine
