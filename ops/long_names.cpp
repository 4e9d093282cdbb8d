/*
 * Works out the target name of a copied file when source and target volumes may differ in their
 * support for long names. NameKinds classifies the pair from two probes; FileTargetName and
 * SubcopyTargetName then build the path, either looking up long names on the source or cutting
 * names down with ShortName, and note in TargetName what the caller needs later. NumberShortName
 * swaps the extension for a number when a short target name does not already belong to the same
 * long name.
 */
#include "ops/long_names.h"

#include <cstdio>

#include "fs/fs_services.h"
#include "ops/run_writes.h"

namespace {

bool SameNoCase(std::string_view a, std::string_view b) { return host::NamesEqualNoCase(a, b); }

// Characters a short-name volume refuses besides the blank: replaced by "!" (as & + , ; = [ ] are).
bool RefusedOnShort(unsigned char c) {
    switch (c) {
    case '&': case '+': case ',': case ';': case '=': case '[': case ']':
    case '"': case '*': case '/': case ':': case '<': case '>': case '?': case '|': case '\\':
        return true;
    default:
        return false;
    }
}

std::string LongNameOf(std::string_view path) {
    std::string text;
    GetLongName(path, text);
    // The lookup's result code is dropped, so a source without a long name does not look like a
    // failed operation later; callers go by the text alone.
    fsState.lastRc = 0;
    return text;
}

}  // namespace

size_t PathRootLength(std::string_view path) {
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
        // For \\srv\share\dir the two searches stop at positions 5 and 11, so the root is the
        // first 12 characters, closing backslash included.
        size_t pos = 1;
        for (int k = 0; k < 2; ++k) {
            pos = path.find('\\', pos + 1);
            if (pos == std::string_view::npos) return path.size();
        }
        return pos + 1;
    }
    return path.size() >= 3 ? 3 : path.size();
}

// Builds the 8.3 form in d, where i is the next free slot and ext counts the characters after the
// first dot. Returns 1 when the result differs from name by more than case, otherwise 0.
int ShortName(std::string_view name, std::string& out) {
    char d[16] = {};
    int i = 0, dots = 0, ext = -1;
    for (const char raw : name) {
        const unsigned char c = static_cast<unsigned char>(raw);
        if (c == ' ' || c < 0x20) {
            d[i] = '_';
        } else if (RefusedOnShort(c)) {
            d[i] = '!';
        } else if (c == '.') {
            if (++dots == 1) d[i] = '.';
        } else {
            d[i] = static_cast<char>(c);
        }
        ++i;
        if (dots > 0) ++ext;
        if (i > 11) break;
        // Without a dot, i is held at 8: further characters overwrite that slot until a dot or the
        // terminator takes it, so longfilename.txt becomes longfile.txt.
        if (i > 7 && dots == 0) i = 8;
        // The second dot was not stored, so its slot is given back and the rest is dropped: a.b.c
        // becomes a.b.
        if (dots == 2) {
            --i;
            break;
        }
        if (ext > 2) break;
    }
    d[i] = '\0';
    out = d;
    // A name that begins with its dot has no name part, which no short-name volume takes.
    if (!out.empty() && out[0] == '.') {
        out.insert(out.begin(), '_');
    }
    // Nor a name that ends with its dot ("name." has no extension to give).
    if (out.size() > 1 && out.back() == '.') out.pop_back();
    return SameNoCase(out, name) ? 0 : 1;
}

std::string BaseName(std::string_view path) {
    const size_t slash = path.rfind('\\');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

int NameKinds(std::string_view source, std::string_view target) {
    const int a = LongNameProbe(source);
    int b = LongNameProbe(target);
    // A target that gives no answer anywhere keeps long names: a volume that then refuses one says so
    // for that file.
    if (b == 5) b = 0;
    // Two zero probes give -2, which keeps them apart from two equal non-zero probes, whose
    // difference is 0.
    int k = (a != 0 || b != 0) ? a - b : -2;
    if (k == 5) k = kShortToLong;
    // A difference of 4 counts as long to short only if the last name of source really changes;
    // otherwise 4 is returned and the callers below keep the name as it is.
    if (k == 4) {
        std::string shortForm;
        k = ShortName(BaseName(source), shortForm) ? kLongToShort : 4;
    }
    return k;
}

// Returns 0 when target can be used as it stands, 1 when it was changed to a numbered name, and 2
// with target untouched when all of .000 to .999 are taken.
int NumberShortName(std::string& target, std::string_view longName, const RunWrites* writes) {
    const auto writtenHere = [writes](const std::string& path) { return writes && writes->WroteFileAt(path); };
    // A file with the same long name counts as an earlier copy and may be replaced, but not if
    // this run wrote it, or a second source of that name would overwrite the first.
    if (SameNoCase(LongNameOf(target), longName) && !writtenHere(target)) return 0;
    const size_t slash = target.rfind('\\');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = target.rfind('.');
    // The dot must lie in the name part: LETTER.TXT gives the stem LETTER, while a dot in a folder
    // name, as in C:\D.X\AB, cuts nothing.
    std::string stem = dot != std::string::npos && dot > nameStart && dot > 1 ? target.substr(0, dot) : target;
    for (int n = 0; n <= 999; ++n) {
        char ext[8];
        std::snprintf(ext, sizeof ext, ".%03d", n);
        const std::string candidate = stem + ext;
        if (GetAttrib(candidate) == -1 || (SameNoCase(LongNameOf(candidate), longName) && !writtenHere(candidate))) {
            target = candidate;
            return 1;
        }
    }
    return 2;
}

TargetName FileTargetName(std::string_view targetDir, std::string_view source, std::string_view entryName) {
    TargetName t;
    t.kind = NameKinds(source, targetDir);
    std::string name;
    if (t.kind == kShortToLong) {
        name = LongNameOf(source);
        t.pending = true;
        // With no usable long name the entry's own name serves, and nothing is left pending.
        if (name.empty() || name[0] == ' ') {
            name = std::string(entryName);
            t.pending = false;
        }
    } else if (t.kind == kLongToShort) {
        t.longName = BaseName(source);
        t.pending = ShortName(t.longName, name) != 0;
    } else {
        name = std::string(entryName);
    }
    // The parts are joined directly, so targetDir has to bring its closing backslash.
    t.path = std::string(targetDir) + name;
    return t;
}

TargetName SubcopyTargetName(std::string_view targetRoot, std::string_view source) {
    TargetName t;
    t.kind = NameKinds(source, targetRoot);
    const size_t root = PathRootLength(source);
    t.path = std::string(targetRoot);
    if (t.kind != kShortToLong && t.kind != kLongToShort) {
        t.path += source.substr(root);
        return t;
    }
    bool changed = false;
    std::string last, lastShort;
    for (size_t start = root; start < source.size();) {
        size_t end = source.find('\\', start);
        if (end == std::string_view::npos) end = source.size();
        const std::string component(source.substr(start, end - start));
        std::string name;
        if (t.kind == kShortToLong) {
            // The lookup needs the source path up to and including this component; pending is set
            // afresh each time, so the last component decides it.
            name = LongNameOf(source.substr(0, end));
            t.pending = true;
            if (name.empty() || name[0] == ' ') {
                name = component;
                t.pending = false;
            }
        } else {
            if (ShortName(component, name)) changed = true;
            last = component;
            lastShort = name;
        }
        if (start != root) t.path += '\\';
        t.path += name;
        start = end + 1;
    }
    if (t.kind == kLongToShort && changed) {
        t.longSource = std::string(source);
        t.pending = !SameNoCase(lastShort, last);
        t.longName = last;
    }
    return t;
}
