#pragma once

// The undo booster as the referee sees it on a losing foul of the player.
class UndoOffer {
public:
    virtual ~UndoOffer() = default;
    // True when the offer is shown and will itself end the match if declined; false when the
    // undo cannot be offered (locked, none left, unaffordable), so the foul loses at once.
    virtual bool UndoOrLost() = 0;
};
