#pragma once

class CueController;

// The computer's side of a match: asked to take its shot with the match scene's cue controller.
// It drops a shot it has pending first and starts none while it is the player's turn.
class ComputerOpponent {
public:
    virtual ~ComputerOpponent() = default;
    virtual void ShotCue(CueController& cue) = 0;
};
