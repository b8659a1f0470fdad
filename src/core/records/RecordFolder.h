// Creating the folder Record.dat goes into (POSIX).
#pragma once

#include <string>

struct FolderResult {
    int error = 0;          // errno of the step that failed, 0 when the folder exists now
    std::string failedPath; // the folder that could not be made, or the non-folder in its way
    explicit operator bool() const { return error == 0; }
};

// Creates folder and any missing parents, like mkdir -p; new folders are private to the player (0700).
FolderResult CreateFolderChain(const std::string& folder);
