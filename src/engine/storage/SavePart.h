#pragma once

#include <string>

namespace engine {

class SqliteDatabase;

// One kind of state kept in the player's save (the preferences, the player tables). The save
// writes every changed part in one transaction, so one game operation lands whole or not at all.
class SavePart {
public:
    virtual ~SavePart() = default;
    // Replaces what is held with what the save holds (at load).
    virtual bool ReadSaved(SqliteDatabase& db) = 0;
    virtual bool HasChanges() const = 0;
    // Writes what changed, inside the save's open transaction.
    virtual bool WriteChanges(SqliteDatabase& db, std::string& error) = 0;
    virtual void ChangesWritten() = 0;
    // Everything counts as changed (a fresh file after damage was set aside).
    virtual void MarkAllChanged() = 0;
    // What is held when an operation begins, so an undone operation leaves no trace in memory.
    virtual void TakeSnapshot() = 0;
    virtual void RestoreSnapshot() = 0;
    virtual void DropSnapshot() = 0;
    // The save is going away before this part: it must not be reached any more.
    virtual void SaveClosed() = 0;
};

} // namespace engine
