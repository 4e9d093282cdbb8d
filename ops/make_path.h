#pragma once
// Creating the missing directories of a target path, after a question when the user wants one.
#include <string>
#include <string_view>

// Asks "Path for <p> does not exist.  Create y/n/g? " when askCreate is set (G: no more questions
// in this operation, askCreate becomes 0; N or Esc: answer 0), then MakePath. 1 the directories are
// there; 0 not.
int AskCreatePath(const std::string& path, int& askCreate, std::string_view longPath);
// Creates every missing directory of path (the part after its last backslash, a file name, is never
// created). With a long-name source path, each directory gets the long name of the source directory
// it stands for (aligned from the end: the target root's own directories get none). 1 all there;
// 0 a directory could not be made (told to the user).
int MakePath(const std::string& path, std::string_view longPath);
// One directory: 1 made or already there; 0 start the walk again (the user changed the diskette);
// -1 failed (told).
int MakeDir(const std::string& dir);
