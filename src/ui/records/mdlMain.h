// Program-wide state and routines: the ranking table and its file, and the name prompt.
#pragma once

#include "core/records/RankRecord.h"

#include <QString>
#include <cstdint>
#include <string>

namespace mdlMain {

// The five places, index 0 the best; lives for the whole run.
extern RankTable Ranking;

inline constexpr const char* kSaveFailedMessage = "何らかのエラーが発生し、レコードデータを保存することができませんでした。";

// The save-failure message: its fixed line, then the file's full path and the system's reason (an errno
// value), so the player can act on it.
QString SaveFailedMessage(const QString& path, int error);

void ClearRecords();
// Replaces the table with Record.dat when the file exists (for a per-user copy that has none yet, with the
// one beside the program, if any); a file that cannot be read gives the defaults (and is never replaced by a
// later save). Never reports anything.
void LoadRecords();
// Writes the table to Record.dat (creating a per-user folder first), replacing the old file only once the new
// one is complete; on failure shows one message and leaves file and table as they were. When another copy of
// the game saved since this one read the file, the round last inserted is placed into that copy's table
// instead, which becomes Ranking.
void SaveRecords();
void InsertRecord(const RankRecord& record, int position);

// Asks for the player's name in the modal name dialog; an empty text when the dialog went away without OK.
QString InputName();

// The Record.dat this copy reads and writes: beside the program, or per user (records/RecordLocation.h).
QString RecordPath();

// A name as the ranking stores it (code page 932), and back for display (the decodable part).
std::string NameBytes(const QString& name);
QString NameText(const std::string& bytes);

} // namespace mdlMain
