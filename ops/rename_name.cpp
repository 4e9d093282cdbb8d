/*
 * Works out new names from text alone, touching neither disk nor list: RenamedName splits the old
 * name with SplitName, swaps one half for the typed text and joins the halves again.
 */
#include "ops/rename_name.h"

#include "platform/ascii.h"

void SplitName(std::string_view name, std::string& base, std::string& ext) {
    // Leading dots are the name's own (".bashrc" is a name, not an extension).
    const size_t lead = name.find_first_not_of('.');
    // A name made only of dots has no lead, so it stays whole in base with an empty ext.
    const size_t dot = lead == std::string_view::npos ? std::string_view::npos : name.find('.', lead);
    base.assign(name.substr(0, dot));
    ext.clear();
    if (dot != std::string_view::npos) ext.assign(name.substr(dot + 1));
}

std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiUpper(c);
    return out;
}

size_t CharCount(std::string_view text) {
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool HasWildCards(std::string_view text) { return text.find_first_of("*?!") != std::string_view::npos; }

bool HasPathParts(std::string_view text) { return text.find_first_of("\\/:") != std::string_view::npos; }

std::string RenamedName(std::string_view name, std::string_view text, RenameKind kind, bool shortVolume) {
    std::string base, ext;
    SplitName(name, base, ext);
    const std::string typed = shortVolume ? UpperAscii(text) : std::string(text);
    if (kind == RenameKind::Extension) {
        if (shortVolume && CharCount(text) > 3) return {};
        // The whole ext gives way, not just its last part: "a.tar.gz" with "txt" becomes "a.txt".
        return base + "." + typed;
    }
    if (shortVolume && CharCount(text) > 8) return {};
    // Without an ext no dot is added, so "name." loses its final one.
    return ext.empty() ? typed : typed + "." + ext;
}
