#pragma once

namespace engine {

class SaveFile;

// One game operation on the player's save (a purchase, a booking, an equip, a reset): every write
// made while it is open reaches the file in one transaction when it ends. Operations nest; only
// the outermost writes. Without a bound save it does nothing (each store then saves on its own).
class SaveOperation {
public:
    SaveOperation();
    explicit SaveOperation(SaveFile* save);
    ~SaveOperation(); // commits when neither Commit nor Undo was called
    SaveOperation(const SaveOperation&) = delete;
    SaveOperation& operator=(const SaveOperation&) = delete;

    // The real outcome of the write (true for an inner operation, which the outer one writes).
    bool Commit();
    // Puts what the stores hold back to how it was when the operation began; nothing is written.
    void Undo();

private:
    SaveFile* m_save = nullptr;
    bool m_open = false;
};

} // namespace engine
