#pragma once

#include "engine/storage/SqliteDatabase.h"

#include <string>

namespace engine {

// The SQLite file a local service stand-in keeps in the data folder. Opened on first use, so a
// service made before the data folder is known still lands in the right place. A file that can't
// be opened is left alone (logged once); the service then keeps nothing.
class LocalServiceDatabase {
public:
    LocalServiceDatabase(std::string fileName, std::string schema)
        : m_fileName(std::move(fileName)), m_schema(std::move(schema)) {}

    // The open connection, or null when the file can't be used.
    sqlite3* Get();
    // Closes the file (the next Get opens it again).
    void Close();
    std::string Path() const;

private:
    std::string m_fileName;
    std::string m_schema;
    SqliteDatabase m_db;
    bool m_failed = false;
};

} // namespace engine
