#pragma once
// Deleting whole directory trees, and opening a file to overwrite it, without ever following a
// symbolic link out of the tree.
//
// The walk works relative to open directory handles: a directory is entered by opening its name
// inside the open parent without following links, and its entries are removed relative to that
// handle. A link met inside the tree is removed as a link; a directory swapped for a link while
// the walk runs is treated as the link it has become. Another file system mounted inside the tree
// (a directory or a file that is a mount point) is never entered: it stays with everything below it.
// Nothing outside the named tree is opened, written or removed.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/dos.h"

namespace host {

// One entry (never a directory, unless a link to one) of a tree being deleted, or a single file
// opened with DosOpenEntry. It refers to its name inside an open directory handle.
class TreeEntry {
public:
    TreeEntry() = default;
    ~TreeEntry();
    TreeEntry(TreeEntry&& other) noexcept;
    TreeEntry& operator=(TreeEntry&& other) noexcept;
    TreeEntry(const TreeEntry&) = delete;
    TreeEntry& operator=(const TreeEntry&) = delete;

    // The entry's DOS path, for messages.
    const std::string& DosPath() const { return dosPath_; }
    // A symbolic link: removing it removes the link, never what it points to.
    bool IsLink() const { return link_; }
    // A regular file: the only kind that has data of its own to overwrite.
    bool IsRegular() const { return regular_; }
    uint64_t Size() const { return size_; }

    // Opens the regular file for reading and writing, without following a link, giving the owner
    // write permission first when the read-only attribute is set. A link, a device, a FIFO or a
    // socket answers ERROR_ACCESS_DENIED and is not opened; a write-protected drive 19.
    int OpenForOverwrite(HostFile& file);
    // Removes the entry (a link as a link) whatever its read-only attribute: deleting a tree does
    // not ask about each file. 0 or a return code.
    int Remove();

    // Internal to the host layer.
    void Set(int dirFd, bool ownsDir, std::string name, std::string dosPath, bool readOnlyDrive);
    // The mount the entry's name leads to (0 when it could not be read) and whether the name is
    // itself a mount point.
    uint64_t MountId() const { return mountId_; }
    bool MountRoot() const { return mountRoot_; }

private:
    void Release();
    int dirFd_ = -1;
    bool ownsDir_ = false;
    std::string name_;
    std::string dosPath_;
    bool readOnlyDrive_ = false;
    bool link_ = false;
    bool regular_ = false;
    uint32_t mode_ = 0;
    uint64_t size_ = 0;
    uint64_t mountId_ = 0;
    bool mountRoot_ = false;
};

// What a tree deletion does with each entry that is not a directory.
class TreeVisitor {
public:
    virtual ~TreeVisitor() = default;
    // 0 the entry was deleted; -1 stop the whole deletion at once; anything else: the entry stays
    // and the deletion goes on with the next one.
    virtual int File(TreeEntry& entry) = 0;
    // A mount point inside the tree (given by its DOS path), left with everything below it.
    virtual void MountLeft(const std::string& dosPath) = 0;
};

// Deletes everything below the directory dir (a DOS path), depth first, directories before the
// files of each level, then the directory itself unless keepTop is set. A dir that is itself a
// symbolic link is removed as a link. Answers 0 when everything asked for is gone,
// ERROR_DIR_NOT_EMPTY when something stayed (an entry the visitor kept, a directory that could not
// be removed, a mount point left and told to the visitor), ERROR_OPERATION_ABORTED when the visitor
// stopped it, or another return code when dir cannot be worked on at all (2/3 not found, 5 a drive
// root or not a directory, 19 write protected, 21 not ready ...), in which case nothing was touched.
int DosDeleteTree(std::string_view dir, TreeVisitor& visitor, bool keepTop);

// The entry for one file named by a DOS path: its directory is resolved as usual, its last
// component is not followed. Answers 0, or 2/3 and the other resolution codes.
int DosOpenEntry(std::string_view path, TreeEntry& entry);

}  // namespace host
