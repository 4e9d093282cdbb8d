// Reading list files.
#include "filelist/list_read.h"

#include "filelist/file_list.h"
#include "filelist/load_services.h"
#include "filelist/loader.h"
#include "fs/fs_services.h"
#include "platform/files/dos.h"
#include "settings/settings_block.h"

ListReadHooks listReadHooks;

void ResetListReadHooks() { listReadHooks = ListReadHooks{}; }

std::vector<ListFileLine> SplitListLines(std::string_view bytes) {
    std::vector<ListFileLine> lines;
    size_t i = 0;
    while (i < bytes.size()) {
        size_t end = bytes.find('\n', i);
        const size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        if (end == std::string_view::npos) end = bytes.size();
        else if (end > i && bytes[end - 1] == '\r') --end;
        std::string_view raw = bytes.substr(i, end - i);
        ListFileLine line;
        line.numbers = raw.empty() ? 1 : static_cast<int>((raw.size() + kListPieceMax - 1) / kListPieceMax);
        line.text.assign(raw.substr(0, raw.find('\0')));
        lines.push_back(std::move(line));
        i = next;
    }
    return lines;
}

std::string ListLineName(std::string_view text) {
    std::string line;
    if (!text.empty() && text[0] == '"') {
        const size_t close = text.find('"', 1);
        line.assign(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    } else {
        line.assign(text.substr(0, text.find(' ')));
    }
    const size_t colon = line.find(':');
    if (colon != std::string::npos && colon > 0 && line[colon - 1] >= 'a' && line[colon - 1] <= 'z')
        line[colon - 1] = static_cast<char>(line[colon - 1] - 32);
    if (line.size() >= 2 && static_cast<unsigned char>(line.back()) < 0x20) line.pop_back();
    return line;
}

namespace {

// A name stays inside the mapped drives and shares: a full drive path on a drive that exists, or a
// network path, which the host layer only resolves for the shares it was given.
bool InsideNamedDrives(const std::string& full) {
    if (full.size() >= 3 && full[1] == ':' && full[2] == '\\') return host::HostDrive(full[0]) != nullptr;
    return full.size() > 2 && full[0] == '\\' && full[1] == '\\';
}

// Longer than any path: not a name, and never held whole.
constexpr size_t kLongestListLine = 4 * kPathMax;

bool IsDots(const std::string& n) { return n == "." || n == ".."; }

bool IsNotThere(int rc) {
    return rc == host::ERROR_FILE_NOT_FOUND || rc == host::ERROR_PATH_NOT_FOUND || rc == host::ERROR_ACCESS_DENIED ||
           rc == host::ERROR_FILENAME_EXCED_RANGE || rc == host::ERROR_INVALID_NAME;
}

int OpenFailed(std::string_view name) {
    const char answer = listReadHooks.askOpenFailed ? listReadHooks.askOpenFailed(name) : 'Y';
    return answer == 'N' ? -1 : 0;
}

// Adds the first match of one line; false when reading must stop (given up, out of memory).
bool AddListLine(const std::string& text, int lineNumber, bool& outOfMemory) {
    std::string line = ListLineName(text);
    if (line.empty() || (line.size() == 1 && static_cast<unsigned char>(line[0]) < 0x20)) return true;
    const bool madeFull = MakeFullPath(line) == 0 && InsideNamedDrives(line);
    host::FileFindBuf3 rec;
    DirSearch search;
    FindResult r = FindResult::NoMore;
    if (madeFull) {
        r = search.First(line, rec);
        while (r == FindResult::Found && IsDots(rec.achName)) r = search.Next(rec);
        // A file whose own name holds "*" or "?" matches others as a pattern: it is the one meant.
        const std::string last = line.substr(line.rfind('\\') + 1);
        if (r == FindResult::Found && rec.achName != last && last.find_first_of("*?") != std::string::npos) {
            host::FileFindBuf3 first = rec;
            while (r == FindResult::Found && rec.achName != last) r = search.Next(rec);
            if (r != FindResult::Found) {
                rec = first;
                r = FindResult::Found;
            }
        }
    }
    if (r == FindResult::GiveUp) return false;
    if (r != FindResult::Found) {
        if (OptionIs(Opt::LISTCHECK, 'Y') && listReadHooks.tellMissing) listReadHooks.tellMissing(line, lineNumber);
        return true;
    }
    const size_t slash = line.rfind('\\');
    const std::string dir = line.substr(0, slash == std::string::npos ? 0 : slash);
    TextRef ownPath = 0;  // every entry of a list owns its path block
    if (!AddEntry(dir, EntryFromRecord(rec), ownPath)) {
        outOfMemory = true;
        return false;
    }
    return true;
}

}  // namespace

int ReadList(std::string_view name) {
    host::HostFile file;
    for (;;) {
        const int rc = host::DosOpen(name, host::OpenMode::Read, file);
        if (rc == 0) break;
        if (IsNotThere(rc)) return OpenFailed(name);
        const int answer = ReportLoadError(rc, name);
        if (answer != 1) return 0;
    }
    if (IsDevice(file, name)) return 0;

    // Complete lines are handed on as they come, so a large list is never held whole.
    std::string bytes;
    char buffer[8192];
    int lineNumber = 0;
    bool outOfMemory = false;
    bool stopped = false;
    bool discarding = false;
    auto addLines = [&](std::string_view text) {
        for (const ListFileLine& line : SplitListLines(text)) {
            lineNumber += line.numbers;
            if (!AddListLine(line.text, lineNumber - line.numbers + 1, outOfMemory)) return false;
        }
        return true;
    };
    for (;;) {
        size_t got = 0;
        const int rc = file.Read(buffer, sizeof buffer, got);
        if (rc != 0) {
            if (ReportLoadError(rc, name) == 1) continue;
            break;  // what was read so far is used
        }
        if (got == 0) break;
        std::string_view chunk(buffer, got);
        if (discarding) {
            // The rest of a line far too long to be a name.
            const size_t end = chunk.find('\n');
            if (end == std::string_view::npos) continue;
            chunk.remove_prefix(end + 1);
            discarding = false;
        }
        bytes.append(chunk);
        const size_t lastEnd = bytes.rfind('\n');
        if (lastEnd == std::string::npos && bytes.size() > kLongestListLine) {
            lineNumber += static_cast<int>(bytes.size() / kListPieceMax);
            bytes.clear();
            discarding = true;
            continue;
        }
        if (bytes.size() >= 65536 && lastEnd != std::string::npos) {
            if (!addLines(std::string_view(bytes).substr(0, lastEnd + 1))) {
                stopped = true;
                break;
            }
            bytes.erase(0, lastEnd + 1);
        }
    }
    file.Close();
    if (!stopped) addLines(bytes);
    if (outOfMemory) return 0;
    if (loadHooks.entriesAdded) loadHooks.entriesAdded();
    return 1;
}
