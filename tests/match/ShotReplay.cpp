/*
 * Sets up a match table from a recorded shot, plays strokes on it and reads off how each one
 * ended. The constructor applies the rules and the layout and then adds listeners to the cue;
 * these collect the contact and the pots while Play steps the frames, and Observe joins them with
 * the state of the referee and the balls. Strokes must be played in their recorded order, because
 * each starts from the table the one before it left behind.
 */
#include "ShotReplay.h"

#include "data/HolesTypes.h"
#include "engine/core/GameObject.h"
#include "table/BallType.h"
#include "table/CueFSMController.h"
#include "table/HoleController.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace shottest {

using engine::Vec3;
using matchtest::MatchTable;
using matchtest::R;

namespace {
constexpr double kFrame = 0.02;
// Longer than any shot on this table takes to come to rest and hand the turn on.
constexpr double kMaxShotSeconds = 60.0;
} // namespace

ShotReplay::ShotReplay(const RecordedShot& shot) {
    m_table = std::make_unique<MatchTable>([&](ServerController& holder) {
        holder.rule = shot.rule;
        holder.hasDetails = true;
        if (!shot.blockedPockets.empty()) {
            holder.holeTypes = HolesTypes::Blocked;
            holder.blockedHoles = shot.blockedPockets;
        }
    });
    MatchTable& t = *m_table;
    // Leaves the replay without layout or listeners; Play makes the same test and reports the
    // failure there.
    if (!t.referee || !t.cue) return;
    t.referee->isFirstShot = shot.isBreak;
    t.referee->loseIfPotWhiteBall = shot.scratchLoses;

    const auto at = [](const BallSpot& b) { return Vec3(b.x, R, b.z); };
    // On a racked table the listed balls are moved from their racked places and the others stay
    // where they are.
    if (shot.rack) {
        for (const BallSpot& b : shot.balls)
            t.ball(b.id).ResetPosition(at(b), true);
        t.h.StepFrames(2, kFrame);
    } else {
        std::vector<std::pair<int, Vec3>> others;
        for (const BallSpot& b : shot.balls)
            if (b.id != 0) others.emplace_back(b.id, at(b));
        // The front entry is taken as the cue ball without a look at its id. Parse guarantees
        // this: it sorts by id and demands ball 0 when there is no rack.
        t.Lay(at(shot.balls.front()), others);
    }
    // Added only after the layout, so nothing raised while laying the balls is recorded. The
    // listeners hold `this`, so the replay must not be moved while its table lives.
    t.cue->OnShot.Add([this] {
        m_played = m_table->cue->CurrentStroke();
        m_struck = true;
    });
    // The referee reports the cue ball's first contact as it happens, whether or not the shot is handed on.
    t.cue->OnHitBall.Add([this](const CueController::HitBallEvent& e) {
        // Later contacts are ignored, because -1 marks that none has been seen yet.
        if (m_first < 0 && e.ballController) m_first = e.ballController->id;
    });
    t.cue->OnPotBall.Add([this](const CueController::PotBallEvent& e) {
        if (e.ballController)
            m_pots.push_back({e.ballController->id, e.holeController ? e.holeController->HoleId() : 0});
    });
}

std::optional<ShotOutcome> ShotReplay::Play(const RecordedStroke& stroke, std::string& error) {
    MatchTable& t = *m_table;
    if (!t.referee || !t.cue || !t.cue->WhiteBall()) {
        error = "the match table did not come up";
        return std::nullopt;
    }
    // Without this reset, contacts and pots of the previous stroke would be counted again, and an
    // old m_struck would hide a refusal.
    m_first = -1;
    m_pots.clear();
    m_struck = false;

    t.h.StepFrames(2, kFrame);
    const Vec3 from = t.cue->WhiteBall()->transform().position();
    // The aim's second number is the table's z. From (-5, 0) an aim of (0.6, 0.8) looks at the
    // point (1, 8), ten units away.
    t.cue->LookAt(from + Vec3(stroke.aim.x, 0.0f, stroke.aim.y) * 10.0f);
    t.cue->SetSpinPoint(stroke.tip);
    // The cue works the spin out from the marker on its next frames, as it does under a finger.
    t.h.StepFrames(2, kFrame);
    // Taken before the release, so that the turn's end shows as a rise above it even on later
    // strokes.
    const int before = t.endShots;
    t.cue->ReleaseStroke(stroke.power);
    // The OnShot listener must have run inside ReleaseStroke by now; if it has not, no stroke was
    // made.
    if (!m_struck) {
        error = "the cue refused the stroke";
        return std::nullopt;
    }
    // Ends in one of two ways: the match is decided, or the turn was handed on and the end-of-shot
    // work has finished.
    bool handedOn = t.h.RunUntil(
        [&] { return t.holder->menuButtonsIsActive || (t.endShots > before && !t.cue->EndOfShotRunning()); },
        kMaxShotSeconds, kFrame);
    // A decided match stops the turn's hand-off, but the balls still roll on to where they rest.
    if (handedOn && t.holder->menuButtonsIsActive && !t.h.RunUntil([&] { return AllRest(); }, kMaxShotSeconds, kFrame))
        handedOn = false;
    if (!handedOn) {
        error = "the shot never ended";
        return std::nullopt;
    }
    return Observe();
}

bool ShotReplay::AllRest() const {
    for (const BallController* ball : m_table->cue->startBallControllers)
        if (ball && ball->gameObject().activeSelf() && !ball->BallIsOut && !ball->IsSleeping()) return false;
    return true;
}

ShotOutcome ShotReplay::Observe() const {
    const MatchTable& t = *m_table;
    ShotOutcome out;
    out.first = m_first;
    out.pots = m_pots;
    const bool decided = t.holder->menuButtonsIsActive;
    out.result = !decided ? "playing" : t.referee->IsWinner ? "won" : "lost";
    // There is no foul flag to read: a foul shows in the cue ball being free to move by hand, and
    // a lost match counts as one too.
    out.foul = (t.cue->fsm && t.cue->fsm->moveInTable()) || out.result == "lost";
    out.turn = t.holder->IsMyQueue ? "player" : "opponent";
    // Once the table is no longer open, any type but Solid is reported as "stripe".
    out.group = t.referee->TableIsOpened ? "open" : t.referee->GetBallType() == BallType::Solid ? "solid" : "stripe";
    for (const BallController* ball : t.cue->startBallControllers) {
        if (!ball || !ball->gameObject().activeSelf() || ball->BallIsOut) continue;
        const Vec3 p = ball->transform().position();
        out.balls.push_back({ball->id, p.x, p.z});
    }
    // Gives the outcome the same id order that a file read through Parse has.
    std::sort(out.balls.begin(), out.balls.end(), [](const BallSpot& a, const BallSpot& b) { return a.id < b.id; });
    return out;
}

std::vector<std::string> ShotReplay::OffTheCloth() const {
    std::vector<std::string> out;
    for (const BallController* ball : m_table->cue->startBallControllers) {
        if (!ball || !ball->gameObject().activeSelf() || ball->BallIsOut) continue;
        const float y = ball->transform().position().y;
        // The margin of 0.02 allows for small errors in the settled height.
        if (std::abs(y - R) > 0.02f) {
            std::ostringstream line;
            line << "ball " << ball->id << " rests at height " << y << ", not on the cloth (" << R << ")";
            out.push_back(line.str());
        }
    }
    return out;
}

} // namespace shottest
