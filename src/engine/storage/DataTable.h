#pragma once

#include "engine/storage/TableValue.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct TableCell {
    std::string column;
    CellValue value;
};

// One entry of a table: its cells in the order they were added.
class TableEntry {
public:
    explicit TableEntry(std::string id) : m_id(std::move(id)) {}
    const std::string& id() const { return m_id; }
    const std::vector<TableCell>& cells() const { return m_cells; }

    const CellValue* Find(std::string_view column) const;
    CellValue* Find(std::string_view column);
    // Replaces the value of an existing column or appends a new one.
    void Put(std::string_view column, CellValue value);

private:
    std::string m_id;
    std::vector<TableCell> m_cells;
};

// A named table of entries kept in insertion order, with a look-up by id.
class DataTable {
public:
    explicit DataTable(std::string name) : m_name(std::move(name)) {}
    const std::string& name() const { return m_name; }

    size_t Count() const { return m_entries.size(); }
    const std::string& KeyAt(size_t index) const { return m_entries[index].id(); }
    const TableEntry& EntryAt(size_t index) const { return m_entries[index]; }
    TableEntry& EntryAt(size_t index) { return m_entries[index]; }
    const std::vector<TableEntry>& entries() const { return m_entries; }

    const TableEntry* Find(std::string_view id) const;
    TableEntry* Find(std::string_view id);
    // The existing entry, or a new one appended at the end.
    TableEntry& GetOrAdd(std::string_view id);

private:
    std::string m_name;
    std::vector<TableEntry> m_entries;
    std::unordered_map<std::string, size_t> m_index;
};

// Every table of one store, in the order they were created. Copyable: an async save writes a copy.
class TableSet {
public:
    const DataTable* Find(std::string_view name) const;
    DataTable* Find(std::string_view name);
    DataTable& GetOrAdd(std::string_view name);
    const std::vector<DataTable>& tables() const { return m_tables; }
    void Clear();
    size_t CellCount() const;

private:
    std::vector<DataTable> m_tables;
    std::unordered_map<std::string, size_t> m_index;
};

} // namespace engine
