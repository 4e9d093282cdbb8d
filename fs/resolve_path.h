#pragma once
// Path resolution: an absolute path with "." and ".." and names in any case becomes the canonical
// form the file system reports.
#include <string>

// 0: p is canonical; 1: the directory part does not exist (p must not be used). A drive root of three
// characters and a network path (network set) are left as they are.
int ResolvePath(std::string& p, bool network);
