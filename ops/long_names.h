#pragma once
// Names across volumes that take long names and volumes that take only 8.3 names: which name a file
// is written under on the target, and whether the target's ".LONGNAME" must be set or removed.
#include <string>
#include <string_view>

// Name kinds of a (source, target) pair.
constexpr int kShortToLong = 1;   // the source's ".LONGNAME" becomes the target's name
constexpr int kLongToShort = -1;  // the name is shortened and kept in the target's ".LONGNAME"

// The kind for source path and target path from the long-name probes of both volumes: kShortToLong,
// kLongToShort, or another value (no translation). A source volume that gives no answer (read-only
// media) counts as short when the target takes long names, and as long when the target is short
// and the file's name is not a valid short name. A target that gives no answer counts as long.
int NameKinds(std::string_view source, std::string_view target);
// The 8.3 form of name into out (blanks become "_", characters FAT refuses "!", the name part cut
// to 8 and the extension to 3, a second dot ends the name). 0 when out equals name without regard
// to case, 1 otherwise.
int ShortName(std::string_view name, std::string& out);
// The text after the last backslash (the whole text when there is none).
std::string BaseName(std::string_view path);
class RunWrites;

// Where name kind is kLongToShort, the long name is pending and target exists: 0 when the existing
// target carries longName (it is the same file, overwritten); 1 when target was changed to a free
// numbered name (extension "000" to "999"); 2 when every number is taken (target unchanged). A file
// the run wrote (writes, when given) is never taken for the same file: it is passed over.
int NumberShortName(std::string& target, std::string_view longName, const RunWrites* writes = nullptr);

// A file's name on the target.
struct TargetName {
    std::string path;        // the full target path
    int kind = 0;            // NameKinds of source and target
    bool pending = false;    // the target's ".LONGNAME" must be set (kLongToShort) or removed (kShortToLong)
    std::string longName;    // kLongToShort: the source's own name, for SetLongName and numbering
    std::string longSource;  // subcopy kLongToShort: the source path when a component was shortened
};

// The file rule: targetDir (ending in "\") + the name the file takes there. entryName: the name the
// list shows for the source.
TargetName FileTargetName(std::string_view targetDir, std::string_view source, std::string_view entryName);
// The subcopy rule: targetRoot (ending in "\") + the source's directories and name without its drive,
// each component translated.
TargetName SubcopyTargetName(std::string_view targetRoot, std::string_view source);

// Length of a full path's root: 3 for "D:\", the share prefix with its backslash for "\\S\SH\".
size_t PathRootLength(std::string_view path);
