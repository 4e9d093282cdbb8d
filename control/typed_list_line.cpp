/*
 * Rewrites a typed line into a ListSpec token by token, putting words it cannot pass on into
 * problems. A rejected word does not stop the others: "*.c /profile /d" gives "*.c /D " and one
 * problem.
 */
#include "control/typed_list_line.h"

#include "filelist/loader.h"
#include "platform/ascii.h"

std::string TypedListLine(std::string_view typed, const HostPathProbe& probe,
                          std::vector<TypedLineProblem>& problems) {
    std::string line;
    // The splitter drops an unquoted word that no blank follows.
    const std::string text = std::string(typed) + ' ';
    for (const SpecToken& t : SplitListSpec(text)) {
        const std::string& w = t.text;
        // For an empty token w[0] reads the string's closing null, so it takes this branch too.
        if (w[0] != '/') {
            line += t.quoted ? '"' + w + '"' : w;
        } else if (IsHostPathArgument(w, probe)) {
            std::string dos;
            switch (MapHostPath(w, probe, dos)) {
            case HostPathMapping::Mapped: break;
            // The continue belongs to the for loop, so a rejected word leaves neither text nor a
            // blank in line.
            case HostPathMapping::NoDrive: problems.push_back({w, "Path is on no drive"}); continue;
            case HostPathMapping::NotNameable: problems.push_back({w, "Invalid path"}); continue;
            }
            // A quote inside the path would end the quoted token early.
            if (dos.find('"') != std::string::npos) {
                problems.push_back({w, "Invalid path"});
                continue;
            }
            line += '"' + dos + '"';
        } else {
            // Options are compared and passed on in upper case, while a problem keeps the word as
            // typed.
            const std::string upper = AsciiUpperCopy(w);
            // The start-up options mean nothing here.
            if (!IsExactOption(upper) || upper == "/PROFILE" || upper.starts_with("/USERPROF=")) {
                problems.push_back({w, "Invalid option ignored"});
                continue;
            }
            line += upper;
        }
        line += ' ';
    }
    return line;
}
