// What the save drivers share: a saving loop in a child process killed at a random moment, and the folder as
// it is left.
#pragma once

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <random>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace killedloop {

// What FileBytes gives for a path where there is no file.
inline const std::string kNone = "<none>";

inline std::string FileBytes(const std::string& path)
{
    std::string out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return kNone;
    char buf[65536];
    ssize_t got;
    while ((got = ::read(fd, buf, sizeof buf)) > 0)
        out.append(buf, static_cast<std::size_t>(got));
    ::close(fd);
    return out;
}

// Names in the folder that contain `part`.
inline int CountNames(const std::string& folder, const char* part)
{
    int n = 0;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir))
            n += std::strstr(e->d_name, part) != nullptr;
        ::closedir(dir);
    }
    return n;
}

// Runs loop(first) in a child process, which writes each number to its standard output before that number's
// save begins and never returns; once it is under way, kills it (SIGKILL) after a random pause of up to 4 ms.
// The last number it wrote: its save may have been cut; the one before it is complete. Nothing when the child
// did not start, or ended by itself (said on stderr).
inline std::optional<long> KillAtRandom(const std::function<void(long first)>& loop, long first, std::mt19937& random)
{
    std::uniform_int_distribution<int> delayUs(0, 4000);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        loop(first);
        std::_Exit(5);
    }
    ::close(pipeFds[1]);
    pollfd pfd{pipeFds[0], POLLIN, 0};
    if (::poll(&pfd, 1, 5000) <= 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(pipeFds[0]);
        return std::nullopt;
    }
    ::usleep(static_cast<useconds_t>(delayUs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::string heard;
    char buf[4096];
    ssize_t got;
    while ((got = ::read(pipeFds[0], buf, sizeof buf)) > 0)
        heard.append(buf, static_cast<std::size_t>(got));
    ::close(pipeFds[0]);
    if (!WIFSIGNALED(status)) {
        std::fprintf(stderr, "loop ended by itself (status %d)\n", status);
        return std::nullopt;
    }
    const std::size_t end = heard.find_last_of('\n');
    const std::size_t begin = heard.find_last_of('\n', end - 1);
    return std::stol(heard.substr(begin == std::string::npos ? 0 : begin + 1));
}

} // namespace killedloop
