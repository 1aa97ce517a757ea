/*
 * Turns each shot calculation of the cue controller into line points and colours. Start subscribes
 * Draw to OnCalculateShot; Draw reads the ghost position, the velocity after contact and the
 * struck ball from the controller, sets the points and ends in ApplyColors. LateUpdate only
 * switches the renderers on and off, so the points stay as the last calculation left them. An
 * empty line is one with zero points, whatever its renderer's state.
 */
#include "table/AimGuide.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "table/BallController.h"
#include "table/CueController.h"
#include "table/MatchStateHolder.h"
#include "table/Referee.h"
#include "table/StrokeEquipment.h"

#include <algorithm>

using engine::Color;
using engine::Vec3;
namespace VM = engine::VectorMath;

namespace {

void Empty(engine::LineRenderer* line) {
    if (line) line->SetPositionCount(0);
}

void Segment(engine::LineRenderer* line, const Vec3& a, const Vec3& b) {
    if (!line) return;
    line->SetPositionCount(2);
    line->SetPosition(0, a);
    line->SetPosition(1, b);
}

void Show(engine::Renderer* r, bool shown) {
    // Writes only on a change, since LateUpdate calls this every frame.
    if (r && r->enabled() != shown) r->SetEnabled(shown);
}

// A ray along `direction` against walls and pockets shortens `length` to what it meets.
float Shortened(const Vec3& from, const Vec3& direction, float length, uint32_t mask) {
    // The length is also the range of the cast, so the result is never longer than what was passed
    // in; a miss returns it unchanged.
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(from, VM::Normalized(direction), hit, length, mask)) return hit.distance;
    return length;
}

} // namespace

void AimGuide::Awake() {
    // Must be read before the first Draw: ApplyColors overwrites the line's start colour, possibly
    // with red, and needs the original to restore it.
    if (ballCollisionLineBase) BaseLineColor = ballCollisionLineBase->startColor;
}

void AimGuide::Start() {
    if (CueController* c = cue.Get(); c && !m_subscribed) {
        // Registered with this object as owner, so that OnDestroy can remove it. The handler
        // captures a raw pointer and must not outlive the guide.
        c->OnCalculateShot.Add([this](bool draw, bool hit) { Draw(draw, hit); }, this);
        m_subscribed = true;
    }
}

void AimGuide::OnDestroy() {
    if (CueController* c = cue.Get(); c && m_subscribed) c->OnCalculateShot.RemoveOwner(this);
}

// The guide is shown and hidden with the ghost ball.
void AimGuide::LateUpdate() {
    const CueController* c = cue.Get();
    const bool shown = c && c->collisionSphere && c->collisionSphere->gameObject().activeInHierarchy();
    Show(firstCollisionLine, shown);
    Show(secondCollisionLine, shown);
    // The struck ball's lines need more than a visible ghost: a ball must be hit and the
    // controller must report all as sleeping.
    const bool ballLines = shown && c->currentHitBallController && c->allIsSleeping;
    Show(ballCollisionLine, ballLines);
    Show(ballCollisionLineBase, ballLines);
}

// The caller must have checked cuePivot, as Draw does. Without a pocket on the way the ghost comes
// back untouched, and Draw relies on that to tell the two cases apart.
Vec3 AimGuide::GhostInPocket(const CueController& c, const Vec3& ghost) {
    const Vec3 from = c.cuePivot->position();
    Vec3 along = ghost - from;
    along.y = 0.0f;
    const float reach = VM::Magnitude(along);
    // The pivot is practically at the ghost, so there is no direction to divide out.
    if (reach < 1e-4f) return ghost;
    along /= reach;
    engine::RaycastHit hit;
    if (!engine::Physics::SphereCast(from, c.ballRadius, along, hit, reach, c.HoleMask)) return ghost;
    // The ball's centre over the pocket's opening.
    const float at = std::min(hit.distance + c.ballRadius, reach);
    // The centre goes one radius past the first touch but not beyond the ghost. With radius 0.03
    // and a touch at 0.5, a reach of 0.6 gives 0.53 and a reach of 0.52 gives 0.52. The ghost's
    // height is kept.
    return Vec3(from.x + along.x * at, ghost.y, from.z + along.z * at);
}

bool AimGuide::IsValidTarget(const CueController& cue, const BallController* struck) {
    const Referee* referee = cue.gameManager.Get();
    // Without a server controller or referee, or under another rule, any ball is a valid target.
    if (!MatchStateHolder::serverController() || !referee || referee->gameRule != GameRule::Standard) return true;
    if (!struck) return true;
    // The black is left out here, so even on an open table it must pass the test below.
    if (referee->TableIsOpened && !struck->IsBlack()) return true;
    const bool mine = cue.PlayersTurn();
    if (struck->IsBlack())
        return referee->ballType != BallType::White &&
               (mine ? referee->RemainedBlackBall : referee->OtherRemainedBlackBall);
    // The referee's ballType is seen from the local side. On the other side's turn the test flips:
    // a ball that is not of that type is the valid one.
    return mine ? struck->ballType == referee->ballType : struck->ballType != referee->ballType;
}

void AimGuide::Draw(bool drawGuideLine, bool hit) {
    CueController* c = cue.Get();
    if (!c || !c->whiteBall || !c->cuePivot) return;
    BallController* struck = c->currentHitBallController.Get();
    // Without a hit only the colours are refreshed; the line points stay.
    if (!hit) {
        ApplyColors(struck, IsValidTarget(*c, struck));
        return;
    }
    const ChalkValues chalk = StrokeEquipment::Current().StrokeChalk(c->PlayersTurn());
    const Vec3 ghost = c->ghostPosition;
    const Vec3 forward = c->cuePivot->forward();
    const uint32_t stops = c->WallMask | c->HoleMask;

    // Aimed into a pocket, the cast meets the pocket's back wall under the rail; the ball would drop
    // before that, so the ghost is drawn where it enters the jaw.
    const Vec3 drawnGhost = struck ? ghost : GhostInPocket(*c, ghost);
    // An exact comparison is enough, because the ghost is a plain copy unless a pocket was met.
    // With a struck ball this is always false.
    const bool intoPocket = drawnGhost != ghost;
    if (intoPocket && c->collisionSphere) c->collisionSphere->SetPosition(drawnGhost);

    if (drawGuideLine)
        Segment(firstCollisionLine, c->whiteBall->transform().position() + lineOffset, drawnGhost + lineOffset);
    else
        Empty(firstCollisionLine);

    const bool valid = IsValidTarget(*c, struck);

    const Vec3 d2 = VM::Normalized(c->secondVelocity);
    const float a = engine::Mathf::Clamp01(std::abs(glm::dot(d2, forward)));
    // The factor a is the cosine between the cue ball's new direction and the aim. A path turned
    // 60 degrees away gets half the length: with CueAim and chalk at 1, 4.2 becomes 2.1. Without a
    // struck ball the full length is used.
    float l2 = c->CueAim * 4.2f * chalk.previewWhiteBallDistance * (struck ? a : 1.0f);
    if (l2 > 0.0f && d2 != Vec3(0.0f)) l2 = Shortened(ghost, d2, l2, stops);
    const Vec3 e2 = ghost + d2 * l2;
    // A ball that drops into the pocket has no onward path to show.
    if (drawGuideLine && !intoPocket)
        Segment(secondCollisionLine, ghost, Vec3(e2.x, ghost.y, e2.z));
    else
        Empty(secondCollisionLine);

    // An invalid target gets no predicted path; both of its lines are emptied below.
    if (valid && struck && struck->rigidbody()) {
        const Vec3 b = struck->rigidbody()->position();
        const Vec3 d3 = b - ghost;
        const float f = engine::Mathf::Clamp01(std::abs(glm::dot(d3, forward)));
        float l3 = c->CueAim * 4.2f * chalk.previewOtherBallDistance * f;
        if (l3 > 0.0f) l3 = Shortened(b, d3, l3, stops);
        const Vec3 e3 = b + d3 * l3;
        const Referee* referee = c->gameManager.Get();
        // A missing referee does not forbid the struck ball's line; a present one decides through
        // UseGuideline.
        if (drawGuideLine && (!referee || referee->UseGuideline)) {
            const Vec3 end(e3.x, ghost.y, e3.z);
            // The default distance is negative, so adding this vector lowers the base line by 0.1.
            const Vec3 down(0.0f, ballCollisionLineBaseDistance, 0.0f);
            Segment(ballCollisionLine, b, end);
            Segment(ballCollisionLineBase, b + down, end + down);
        } else {
            Empty(ballCollisionLine);
            Empty(ballCollisionLineBase);
        }
    } else {
        Empty(ballCollisionLine);
        Empty(ballCollisionLineBase);
    }
    ApplyColors(struck, valid);
}

void AimGuide::ApplyColors(const BallController* struck, bool valid) {
    const CueController* c = cue.Get();
    if (!c) return;
    const bool mine = c->PlayersTurn();
    const Color white = Color::White();
    const Color clear(0.0f, 0.0f, 0.0f, 0.0f);
    const Color& red = invalidBallColor;
    // The first line and the ghost also depend on the turn: while the other side plays they are
    // red, whatever the target. The second line looks only at the target.
    const bool firstOk = struck ? valid && mine : mine;
    if (firstCollisionLine) ApplyLineColor(*firstCollisionLine, firstOk ? white : red, clear, true);
    if (secondCollisionLine) ApplyLineColor(*secondCollisionLine, !struck || valid ? white : red, clear, true);
    if (ghostRenderer) {
        // Red takes over the ghost's own alpha, so the ball stays translucent.
        const Color tint = firstOk ? ghostColor : Color(red.r, red.g, red.b, ghostColor.a);
        if (ghostRenderer->material().color != tint) ghostRenderer->material().color = tint;
    }
    if (ballCollisionImage) {
        const Color tint = (struck ? valid && mine : mine) ? white : red;
        if (ballCollisionImage->material().color != tint) ballCollisionImage->material().color = tint;
    }
    if (!struck) {
        if (ballCollisionLine) ApplyLineColor(*ballCollisionLine, white, clear, true);
        return;
    }
    const size_t id = static_cast<size_t>(struck->id);
    // A negative id becomes a huge size_t, fails the bounds test and gets white.
    const Color ballColor = id < c->m_ballColors.size() ? c->m_ballColors[id] : white;
    if (ballCollisionLine) ApplyLineColor(*ballCollisionLine, valid ? ballColor : red, clear, true);
    if (ballCollisionLineBase) ApplyLineColor(*ballCollisionLineBase, valid ? BaseLineColor : red, clear, true);
}

// With keepAlpha only the RGB changes, so a fade set up on the line survives. Red on a line with
// alphas 0.8 and 0 gives red at 0.8 fading to red at 0.
void AimGuide::ApplyLineColor(engine::LineRenderer& line, const Color& color, const Color& endColor, bool keepAlpha) {
    const bool sameEnd = endColor == Color(0.0f, 0.0f, 0.0f, 0.0f);
    const float startAlpha = keepAlpha ? line.startColor.a : color.a;
    const float endAlpha = keepAlpha ? line.endColor.a : (sameEnd ? color.a : endColor.a);
    const Color& end = sameEnd ? color : endColor;
    line.startColor = Color(color.r, color.g, color.b, startAlpha);
    line.endColor = Color(end.r, end.g, end.b, endAlpha);
}
