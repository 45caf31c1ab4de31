#pragma once

#include <cstdio>

// Creates the file name for writing, or empties it when it is a plain file already, with read and
// write permission for everybody as far as the umask allows. Anything else in its place (a
// symbolic link, a pipe, a device) is left alone: null then, as when the file cannot be created.
std::FILE* CreateLogFile(const char* name);
