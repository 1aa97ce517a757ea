#pragma once

#include "engine/math/Vector.h"
#include "support/Harness.h"

#include <functional>
#include <vector>

class BallController;
class CueController;
class HoleController;
class MatchStateHolder;
class Referee;

namespace tabletest {

// A small closed practice table built in code: cloth, cushions, a lid, six pocket triggers with
// gutters, and a generated rack of 16 balls under a cue controller. No referee, no match holder.
class TableFixture {
public:
    static constexpr float R = 0.35f;
    static constexpr float HALF_X = 15.55f;
    static constexpr float HALF_Z = 7.8f;

    // A match holder of that many balls is made first when ballsInPlay is not 16 (a generated match rack).
    explicit TableFixture(int ballsInPlay = 16);
    // A match table: `beforeCue` makes the holder and the referee inside this table's engine.
    explicit TableFixture(const std::function<void()>& beforeCue);
    ~TableFixture();

    testsupport::Harness& harness() { return m_harness; }
    CueController& cue() { return *m_cue; }
    BallController& ball(int id) const;
    HoleController& hole(int id) const;

    // Only the cue ball and the listed balls stay on the table; the rest leave the world.
    void KeepOnly(const std::vector<int>& ids);
    void Place(int id, const engine::Vec3& position);
    // The real cue operations: turn, spin, pull back, release.
    void Shoot(const engine::Vec3& aimPoint, float power, engine::Vec2 spin = engine::Vec2(0.0f));
    void StepPhysics(int steps);
    // Steps until every ball rests and the end of the shot ran; false after maxSeconds.
    bool RunToEndOfShot(double maxSeconds);
    int endShots() const { return m_endShots; }

private:
    void Build();

    testsupport::Harness m_harness;
    CueController* m_cue = nullptr;
    int m_endShots = 0;
};

} // namespace tabletest
