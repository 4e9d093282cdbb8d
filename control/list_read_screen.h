#pragma once
// The full-screen program's side of reading list files: the loader's "@" tokens go to ReadList, and
// its questions and messages go to the top rows.
void InstallListReadScreen();
