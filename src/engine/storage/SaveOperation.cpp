/*
 * Ties one unit of work on the save to a scope: construction begins it, and the first Commit, Undo
 * or destruction ends it, with later calls doing nothing.
 */
#include "engine/storage/SaveOperation.h"

#include "engine/storage/SaveFile.h"

namespace engine {

SaveOperation::SaveOperation() : SaveOperation(SaveFile::Current()) {}

SaveOperation::SaveOperation(SaveFile* save) : m_save(save), m_open(save != nullptr) {
    if (m_save) m_save->Begin();
}

SaveOperation::~SaveOperation() {
    if (m_open) Commit();
}

bool SaveOperation::Commit() {
    if (!m_open) return true;
    m_open = false;
    return m_save->Commit();
}

void SaveOperation::Undo() {
    if (!m_open) return;
    m_open = false;
    m_save->Undo();
}

} // namespace engine
