/*
 * Holds tables in memory as vectors in insertion order. `DataTable` and `TableSet` each pair their
 * vector with a map from name to position, so look-ups by id don't scan, while `TableEntry`
 * searches its cells one by one. Positions stay valid because elements are only appended or all
 * cleared at once. References and pointers don't: adding an element can move the others.
 */
#include "engine/storage/DataTable.h"

namespace engine {

const char* KindName(CellKind kind) {
    switch (kind) {
    case CellKind::Int:
        return "int";
    case CellKind::Long:
        return "long";
    case CellKind::Float:
        return "float";
    case CellKind::Text:
        return "text";
    case CellKind::Flag:
        return "flag";
    }
    return "unknown";
}

const CellValue* TableEntry::Find(std::string_view column) const {
    for (const auto& c : m_cells)
        if (c.column == column) return &c.value;
    return nullptr;
}

CellValue* TableEntry::Find(std::string_view column) {
    for (auto& c : m_cells)
        if (c.column == column) return &c.value;
    return nullptr;
}

// Replaces whatever kind of value was there; a caller that needs the kind kept checks it first, as
// `DataTableStore::Set` does.
void TableEntry::Put(std::string_view column, CellValue value) {
    if (CellValue* v = Find(column)) {
        *v = std::move(value);
        return;
    }
    m_cells.push_back(TableCell{std::string(column), std::move(value)});
}

const TableEntry* DataTable::Find(std::string_view id) const {
    auto it = m_index.find(std::string(id));
    return it == m_index.end() ? nullptr : &m_entries[it->second];
}

TableEntry* DataTable::Find(std::string_view id) {
    auto it = m_index.find(std::string(id));
    return it == m_index.end() ? nullptr : &m_entries[it->second];
}

TableEntry& DataTable::GetOrAdd(std::string_view id) {
    if (TableEntry* e = Find(id)) return *e;
    // The size before the append is the position the new entry gets, so this line has to run
    // first.
    m_index.emplace(std::string(id), m_entries.size());
    return m_entries.emplace_back(std::string(id));
}

const DataTable* TableSet::Find(std::string_view name) const {
    auto it = m_index.find(std::string(name));
    return it == m_index.end() ? nullptr : &m_tables[it->second];
}

DataTable* TableSet::Find(std::string_view name) {
    auto it = m_index.find(std::string(name));
    return it == m_index.end() ? nullptr : &m_tables[it->second];
}

DataTable& TableSet::GetOrAdd(std::string_view name) {
    if (DataTable* t = Find(name)) return *t;
    m_index.emplace(std::string(name), m_tables.size());
    return m_tables.emplace_back(std::string(name));
}

// The two have to be emptied together, or the map would give positions past the end of the vector.
void TableSet::Clear() {
    m_tables.clear();
    m_index.clear();
}

size_t TableSet::CellCount() const {
    size_t n = 0;
    for (const auto& t : m_tables)
        for (const auto& e : t.entries())
            n += e.cells().size();
    return n;
}

} // namespace engine
