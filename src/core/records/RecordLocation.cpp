// The rule that places Record.dat.
#include "core/records/RecordLocation.h"

namespace {

std::string Join(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + '/' + name;
}

bool IsAbsolute(const std::optional<std::string>& path)
{
    return path && !path->empty() && path->front() == '/';
}

} // namespace

RecordLocation ChooseRecordLocation(const RecordFacts& facts)
{
    const std::string beside = Join(facts.programFolder, kRecordFileName);
    if (!facts.installed && facts.folderWritable)
        return {beside, {}, {}};

    std::string dataHome;
    if (IsAbsolute(facts.xdgDataHome))
        dataHome = *facts.xdgDataHome;
    else if (IsAbsolute(facts.home))
        dataHome = Join(Join(*facts.home, ".local"), "share");
    else if (facts.installed)
        return {{}, beside, {}};
    else
        return {beside, {}, {}};

    const std::string folder = Join(dataHome, "quadrix");
    return {Join(folder, kRecordFileName), beside, folder};
}
