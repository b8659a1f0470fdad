// mkdir -p with the failing folder and errno kept for the player's message.
#include "core/records/RecordFolder.h"

#include <cerrno>
#include <sys/stat.h>

FolderResult CreateFolderChain(const std::string& folder)
{
    // Each prefix ending before a '/', then the whole path; "/" itself and empty pieces are skipped.
    for (std::size_t end = 1; end <= folder.size(); ++end) {
        if (end < folder.size() && folder[end] != '/')
            continue;
        const std::string prefix = folder.substr(0, end);
        if (prefix.back() == '/')
            continue;
        if (::mkdir(prefix.c_str(), 0700) == 0)
            continue;
        const int error = errno;
        struct stat st;
        if (error == EEXIST && ::stat(prefix.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            continue;
        return {error == EEXIST ? ENOTDIR : error, prefix};
    }
    return {};
}
