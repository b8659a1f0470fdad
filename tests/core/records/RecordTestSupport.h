// Shared helpers for the records tests: a scratch folder, file bytes, bitwise table comparison.
#pragma once

#include "core/records/RankRecord.h"
#include "core/records/RecordFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace recordtest {

// A fresh folder from mkdtemp, removed with everything in it when the test ends.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quadrix-records-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline std::string ReadBytes(const std::string& path, std::size_t limit = std::string::npos)
{
    std::ifstream in(path, std::ios::binary);
    std::string out;
    char buf[65536];
    while (out.size() < limit && in.read(buf, sizeof buf).gcount() > 0)
        out.append(buf, static_cast<std::size_t>(in.gcount()));
    if (out.size() > limit)
        out.resize(limit);
    return out;
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

// The names in a folder, sorted; empty when it cannot be read.
inline std::vector<std::string> Listing(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Replaces the file at path with the bytes as a save does (RecordFolderAccess::replace).
inline SaveResult ReplaceFile(const std::string& path, std::string_view bytes)
{
    RecordFileRead problem;
    const RecordFolderAccess folder = RecordFolderAccess::Open(FolderOf(path), false, problem);
    if (!folder.isOpen())
        return problem.outcome == LoadOutcome::Missing ? SaveResult::Failed(ENOENT, FolderOf(path))
                                                       : SaveResult::Failed(problem.error, FolderOf(path));
    return folder.replace(BaseNameOf(path), bytes);
}

// Runs a program (argv[0] a path) and returns its exit status, -1 when it did not exit; its standard output is
// kept in *output when asked for.
inline int RunProgram(const std::vector<std::string>& args, std::string* output = nullptr)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        std::_Exit(127);
    }
    ::close(fds[1]);
    char buf[4096];
    ssize_t got;
    std::string out;
    while ((got = ::read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<std::size_t>(got));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (output)
        *output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

inline std::string Describe(const RankRecord& r)
{
    std::ostringstream s;
    s << "{name [" << Hex(r.Name) << "], score " << r.Score << ", date " << r.Date << " (bits 0x" << std::hex
      << std::bit_cast<std::uint64_t>(r.Date) << ")}";
    return s.str();
}

// Dates are compared bit for bit so that a stored NaN counts as kept.
inline ::testing::AssertionResult SameTable(const RankTable& actual, const RankTable& expected)
{
    for (int i = 0; i < RankCount; ++i) {
        const RankRecord& a = actual[i];
        const RankRecord& e = expected[i];
        if (a.Name != e.Name || a.Score != e.Score
            || std::bit_cast<std::uint64_t>(a.Date) != std::bit_cast<std::uint64_t>(e.Date))
            return ::testing::AssertionFailure()
                   << "place " << i << ": got " << Describe(a) << ", want " << Describe(e);
    }
    return ::testing::AssertionSuccess();
}

inline RankTable DefaultTable()
{
    RankTable t;
    ClearTable(t);
    return t;
}

// Names in code page 932: 山田 (kanji), ｱｲ (half-width kana), たろう (hiragana).
inline const std::string kYamada = "\x8E\x52\x93\x63";
inline const std::string kHalfKana = "\xB1\xB2";
inline const std::string kTarou = "\x82\xBD\x82\xEB\x82\xA4";

// Distinct from the defaults in every field, so "left untouched" and "reset" can be told apart.
inline RankTable SampleTable()
{
    return RankTable{{
        {"ABC", -1, 45000.0},
        {kYamada, 0, 45001.0},
        {kHalfKana, 1234, 40000.0},
        {"", 32767, 0.0},
        {kTarou, -32768, -657434.0},
    }};
}

} // namespace recordtest
