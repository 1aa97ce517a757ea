#pragma once

#include <vector>

class CueController;
class GameManager;
class HoleController;

// What a match adds to the table scene: the referee and the combo counter, made only while a
// match state holder is published.
class MatchScene {
public:
    // Before the cue controller is made, so that the cue finds its referee; null in practice.
    static GameManager* AddReferee(const std::vector<HoleController*>& holes);
    // Also places the booster buttons, which follow the cue's shots.
    static void AttachCue(GameManager* referee, CueController& cue);

private:
    static void AddBoosters(GameManager& referee, CueController& cue);
    static void AddChat();
};
