/*
 * Plays shots in a walled room and checks where balls go, how speed is shared at a hit, and which
 * contact and trigger reports arrive, in what order and how often. A scene is built as harness,
 * room, then bodies; logs are attached before the first step so that they hear the earliest
 * reports. After that step the test sets velocities, steps on and reads bodies and logs. Loops
 * build a new scene for each case, so one shot cannot disturb the next.
 */
#include "PoolRoom.h"

#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace pooltest;

namespace {

// Both vectors must have length, since normalising divides by it. The clamp is needed because
// rounding can leave the dot product just above 1, where acos gives NaN.
float AngleDegrees(const Vec3& a, const Vec3& b) {
    const float c = glm::dot(glm::normalize(a), glm::normalize(b));
    return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
}

// Counts fixed steps in a plain int that the contact logs point at, so each entry can be stamped
// with the step it arrived in.
struct StepCounter : Behaviour {
    int step = 0;
    void FixedUpdate() override { ++step; }
};

} // namespace

TEST(Contacts, ABallInAClosedBoxNeverLeavesItAndComesToRest) {
    // The fixed seed repeats the same 100 shots on each run, so a shot number in a failure can be
    // played again.
    Random random(20240611);
    // The centre never crosses a wall's inner face, and sinks into it by at most a radius (one substep's travel).
    const float faceX = HALF_LENGTH, faceZ = HALF_WIDTH;
    for (int shot = 0; shot < 100; ++shot) {
        testsupport::Harness h;
        MakeRoom();
        Rigidbody* rb = MakeBall("Ball", OnCloth(random.Range(-10.0f, 10.0f), random.Range(-5.0f, 5.0f)));
        Step(h);
        Vec3 dir = random.OnUnitSphere();
        dir.y *= 0.3f; // mostly along the cloth, some into the lid or the cloth
        // The first 20 shots all use 168, the top of the range; the rest are spread from 5 up to
        // it.
        const float speed = shot < 20 ? 168.0f : random.Range(5.0f, 168.0f);
        // Flattening y changed the length, so the direction is normalised again before the speed
        // is applied.
        rb->SetVelocity(glm::normalize(dir) * speed);
        float t = 0;
        float deepest = 0;
        bool inside = true;
        // Ends when the ball sleeps, after 60 simulated seconds, or as soon as its centre is
        // outside; the checks after the loop tell which.
        while (!rb->IsSleeping() && t < 60.0f && inside) {
            Step(h);
            t += STEP;
            const Vec3 p = rb->position();
            inside = std::fabs(p.x) < faceX && std::fabs(p.z) < faceZ && p.y > 0 && p.y < ROOM_HEIGHT;
            // Keeps the furthest the ball's surface has gone past a wall, the cloth or the lid.
            // Taking the absolute value covers both walls of a pair, and starting from 0 ignores
            // the negative values of a ball that is clear.
            deepest = std::max({deepest, std::fabs(p.x) + BALL_RADIUS - faceX, std::fabs(p.z) + BALL_RADIUS - faceZ,
                                BALL_RADIUS - p.y, p.y + BALL_RADIUS - ROOM_HEIGHT});
        }
        EXPECT_TRUE(inside) << "shot " << shot << " left the box at t=" << t;
        EXPECT_LT(deepest, BALL_RADIUS) << "shot " << shot;
        EXPECT_TRUE(rb->IsSleeping()) << "shot " << shot << " still moving after " << t << " s";
        // Asleep means exactly still: the comparison has no tolerance.
        EXPECT_EQ(rb->velocity(), Vec3(0)) << shot;
        EXPECT_EQ(rb->angularVelocity(), Vec3(0)) << shot;
        const Vec3 p = rb->position();
        EXPECT_NEAR(p.y, BALL_RADIUS, 0.02f) << "at rest on the cloth, shot " << shot;
        EXPECT_LT(std::fabs(p.x), faceX - BALL_RADIUS + 0.02f) << shot;
        EXPECT_LT(std::fabs(p.z), faceZ - BALL_RADIUS + 0.02f) << shot;
    }
}

TEST(Contacts, AHeadOnHitHandsTheSpeedOver) {
    for (float speed : {8.0f, 38.0f, 110.0f, 168.0f}) {
        testsupport::Harness h;
        MakeRoom();
        Rigidbody* cue = MakeBall("Cue", OnCloth(-1.5f, 0));
        Rigidbody* object = MakeBall("Object", OnCloth(0, 0));
        Step(h);
        cue->SetVelocity(Vec3(speed, 0, 0));
        // The cue ball may lose speed on the way, so the hit is judged against its speed one step
        // before the object ball moved, not against the launch speed.
        float before = speed;
        while (object->velocity().x < 1e-3f) {
            before = cue->velocity().x;
            Step(h);
        }
        // For equal balls at bounciness 0.94 the struck one takes (1 + 0.94) / 2 = 0.97 of the
        // speed and the other keeps 0.03, inside the limits of 0.9 and 0.08.
        EXPECT_GT(object->velocity().x, 0.9f * before) << speed;
        EXPECT_LT(std::fabs(cue->velocity().x), 0.08f * before) << speed;
        EXPECT_NEAR(object->velocity().z, 0.0f, 0.01f * speed);
    }
}

// The normal is taken at the moment of impact, not from the overlap a substep later.
TEST(Contacts, BallNormalsLieOnTheLineOfCentresAtImpact) {
    for (float speed : {5.0f, 20.0f, 60.0f, 110.0f, 168.0f}) {
        for (float offset : {0.0f, 0.3f, 0.5f, 0.7f, 0.9f}) {
            testsupport::Harness h;
            MakeRoom();
            // The sideways distance between the centres: offset 0 is a full hit, and 1 would be
            // two radii, a bare graze.
            const float b = offset * 2 * BALL_RADIUS;
            Rigidbody* cue = MakeBall("Cue", OnCloth(-3.0f, b));
            Rigidbody* object = MakeBall("Object", OnCloth(0, 0));
            auto* log = object->gameObject().AddComponent<ContactLog>();
            Step(h);
            cue->SetVelocity(Vec3(speed, 0, 0));
            // Stops at the first reported hit; the cap of 100 steps keeps a miss from looping
            // forever, and the check below then fails.
            for (int i = 0; i < 100 && log->Count("enter", "Cue") == 0; ++i)
                Step(h);
            ASSERT_EQ(log->Count("enter", "Cue"), 1) << speed << " " << offset;
            // From the cue ball's centre at impact towards the object ball's.
            const float along = std::sqrt(4 * BALL_RADIUS * BALL_RADIUS - b * b);
            const Vec3 line = glm::normalize(Vec3(along, 0, -b));
            const ContactLog::Entry& e = *log->First("enter", "Cue");
            EXPECT_LT(AngleDegrees(e.normal, line), 2.0f) << "speed " << speed << " offset " << offset;
            // The log sits on the object ball, so the velocity is the cue ball's relative to it,
            // and positive x is an approach.
            EXPECT_GT(e.relativeVelocity.x, 0.5f * speed) << "cue ball towards the object ball";
            Step(h);
            // The thinnest cut, 0.9, is left out of the direction check.
            if (offset < 0.85f) {
                EXPECT_LT(AngleDegrees(object->velocity(), line), 5.0f) << "speed " << speed << " offset " << offset;
            }
        }
    }
}

TEST(Contacts, AStunCutPartsTheBallsAtAboutNinetyDegrees) {
    for (float speed : {16.0f, 38.0f, 66.0f}) {
        for (float offset : {0.25f, 0.5f, 0.75f}) {
            testsupport::Harness h;
            MakeRoom();
            Rigidbody* cue = MakeBall("Cue", OnCloth(-1.0f, offset * 2 * BALL_RADIUS));
            Rigidbody* object = MakeBall("Object", OnCloth(0, 0));
            Step(h);
            cue->SetVelocity(Vec3(speed, 0, 0));
            // Ends on the step in which the object ball first moves, or after 50 steps.
            for (int i = 0; i < 50 && glm::length(object->velocity()) < 1e-3f; ++i)
                Step(h);
            Step(h);
            // A perfect bounce between equal balls would part them at 90 degrees. At offset 0.25
            // the cue ball keeps 0.25 of its speed across the line of centres and about 0.03 along
            // it, which gives some 83 degrees before the cloth acts.
            const float parting = AngleDegrees(cue->velocity(), object->velocity());
            // The fullest cut keeps a little of the cue ball's speed on the line of centres (bounciness 0.94), and the
            // cloth turns it on a little further in the step after the hit.
            EXPECT_GT(parting, 76.0f) << speed << " " << offset;
            EXPECT_LT(parting, 95.0f) << speed << " " << offset;
        }
    }
}

TEST(Contacts, ATriggerReportsOneEnterPerEntry) {
    struct Case {
        const char* name;
        float speed;
        float thickness;
        float drag;
        float start;
        int enters, exits;
    };
    // Drags chosen so that each ball stops before the far wall.
    const Case cases[] = {{"roll through", 20, 2.0f, 2.0f, -6, 1, 1},
                          {"through a thin one within one step", 168, 0.3f, 8.0f, -14, 1, 1},
                          {"stop inside", 4.5f, 4.0f, 0.6f, -6, 1, 0}};
    for (const Case& c : cases) {
        testsupport::Harness h;
        MakeRoom();
        GameObject* zone = MakeBox("Zone", Vec3(0, 0.5f, 0), Vec3(c.thickness, 1, 4), 0, 0);
        zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
        auto* zoneLog = zone->AddComponent<ContactLog>();
        Rigidbody* ball = MakeBall("Ball", OnCloth(c.start, 0));
        auto* ballLog = ball->gameObject().AddComponent<ContactLog>();
        ball->SetDrag(c.drag);
        Step(h);
        ball->SetVelocity(Vec3(c.speed, 0, 0));
        // Gives the ball up to 30 simulated seconds to fall asleep.
        h.RunUntil([&] { return ball->IsSleeping(); }, 30.0, STEP);
        Step(h, 30); // asleep: no repeats
        EXPECT_LT(ball->position().x, HALF_LENGTH - 1) << c.name;
        EXPECT_EQ(zoneLog->Count("trigger-enter"), c.enters) << c.name;
        EXPECT_EQ(zoneLog->Count("trigger-exit"), c.exits) << c.name;
        // The ball hears the same number of entries as the zone, so both sides of the pair are
        // told.
        EXPECT_EQ(ballLog->Count("trigger-enter"), c.enters) << c.name;
        EXPECT_EQ(zoneLog->Count("enter"), 0) << "a trigger never makes contacts";
    }
}

TEST(Contacts, SwitchingAnObjectOffAndOnReportsFreshBegins) {
    testsupport::Harness h;
    MakeRoom();
    GameObject* zone = MakeBox("Zone", Vec3(0, 0.5f, 0), Vec3(3, 1, 3), 0, 0);
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    Rigidbody* ball = MakeBall("Ball", OnCloth(0, 0));
    auto* log = ball->gameObject().AddComponent<ContactLog>();
    // The ball starts on the cloth and inside the zone, so both pairs begin without a shot.
    Step(h, 5);
    ASSERT_EQ(log->Count("enter"), 1); // the cloth
    ASSERT_EQ(zoneLog->Count("trigger-enter"), 1);
    ball->gameObject().SetActive(false);
    Step(h, 5);
    EXPECT_EQ(zoneLog->Count("trigger-exit"), 0) << "leaving the world ends pairs silently";
    ball->gameObject().SetActive(true);
    Step(h, 5);
    // Coming back counts as a new beginning for both pairs, which takes each count from 1 to 2.
    EXPECT_EQ(log->Count("enter"), 2);
    EXPECT_EQ(zoneLog->Count("trigger-enter"), 2);
    EXPECT_NEAR(ball->position().y, BALL_RADIUS, 0.02f);
    // A disabled collider is out of the world: the ball drops through the cloth.
    Engine::Current().Find("Cloth")->GetComponent<BoxCollider>()->SetEnabled(false);
    Step(h, 10);
    EXPECT_LT(ball->position().y, -1.0f);
    // The cloth pair ended when its collider was switched off, and that too is silent.
    EXPECT_EQ(log->Count("exit"), 0);
}

TEST(Contacts, IgnoredLayersPassThroughEachOther) {
    testsupport::Harness h;
    MakeRoom();
    Engine::Current().layers().SetName(8, "Ball");
    Engine::Current().layers().SetName(9, "Ghost");
    Rigidbody* a = MakeBall("A", OnCloth(-2, 0));
    Rigidbody* b = MakeBall("B", OnCloth(0, 0));
    a->gameObject().SetLayer(8);
    b->gameObject().SetLayer(9);
    Physics::IgnoreLayerCollision(8, 9);
    // Set as (8, 9) and asked as (9, 8): the order of the layers does not matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    Step(h);
    a->SetVelocity(Vec3(30, 0, 0));
    Step(h, 10);
    // a starts at -2 with b in its way at 0, so reaching 2 while b stays put shows it went
    // through.
    EXPECT_GT(a->position().x, 2.0f);
    EXPECT_NEAR(b->position().x, 0.0f, 1e-3f);
    Physics::IgnoreLayerCollision(8, 9, false);
    // Puts a back at its start with its speed renewed, so the same shot must now push b away.
    a->SetPosition(OnCloth(-2, 0));
    a->SetVelocity(Vec3(30, 0, 0));
    Step(h, 10);
    EXPECT_GT(b->position().x, 1.0f);
}

TEST(Contacts, ReportsComeOncePerStepAfterTheStepInTheSameOrderEveryRun) {
    // Builds the scene from nothing, plays it and writes each report as a line of text. Called
    // twice, it shows whether two runs agree.
    auto run = [](std::vector<std::string>& out) {
        testsupport::Harness h;
        MakeRoom();
        GameObject* counterObject = GameObject::Create("Counter");
        auto* counter = counterObject->AddComponent<StepCounter>();
        GameObject* pocket = MakeBox("Pocket", Vec3(HALF_LENGTH - 1, 0.5f, 0), Vec3(2, 1, 2), 0, 0);
        pocket->GetComponent<BoxCollider>()->SetIsTrigger(true);
        std::vector<ContactLog*> logs{pocket->AddComponent<ContactLog>()};
        std::vector<Rigidbody*> balls;
        // A small rack and a fast cue ball.
        int n = 0;
        // Rows of 1, 2, 3 and 4 make ten balls. Rows are 0.61 apart, close to 0.702 * 0.866, so
        // neighbours form nearly even triangles.
        for (int row = 0; row < 4; ++row)
            for (int i = 0; i <= row; ++i) {
                Rigidbody* rb =
                    MakeBall("B" + std::to_string(n++), OnCloth(6 + row * 0.61f, (i - row * 0.5f) * 0.702f));
                balls.push_back(rb);
            }
        Rigidbody* cue = MakeBall("Cue", OnCloth(-8, 0.01f));
        balls.push_back(cue);
        for (Rigidbody* rb : balls)
            logs.push_back(rb->gameObject().AddComponent<ContactLog>());
        // The pointers are set before the first step, so no entry misses its step number.
        for (ContactLog* l : logs)
            l->step = &counter->step;
        Step(h, 2);
        cue->SetVelocity(Vec3(150, 0, 0));
        Step(h, 250);
        for (ContactLog* l : logs) {
            for (size_t i = 0; i < l->entries.size(); ++i) {
                const auto& e = l->entries[i];
                out.push_back(std::to_string(e.step) + " " + l->gameObject().name() + " " + e.kind + " " + e.other);
                // Looks through the later entries of the same log for one with the same step, kind
                // and partner, which would be a repeat.
                for (size_t j = i + 1; j < l->entries.size(); ++j) {
                    const auto& f = l->entries[j];
                    EXPECT_FALSE(f.step == e.step && f.kind == e.kind && f.other == e.other)
                        << "twice in one step: " << out.back();
                }
            }
        }
    };
    std::vector<std::string> first, second;
    run(first);
    run(second);
    // Guards the comparison below, which two empty lists would also pass.
    EXPECT_GT(first.size(), 30u);
    // The lines include the step number, so timing must match as well as order.
    EXPECT_EQ(first, second);
}

TEST(Contacts, TriggersAreReportedBeforeContactsWithThePreStepVelocity) {
    testsupport::Harness h;
    MakeRoom();
    std::vector<std::string> order;
    // Writes both kinds of report to one shared list, which is what makes their order visible.
    // Contacts with anything but the wall are skipped, or the cloth would add entries. The out
    // pointer must be set before the first step.
    struct Order : Behaviour {
        std::vector<std::string>* out = nullptr;
        Vec3 relative{0};
        void OnCollisionEnter(const Collision& c) override {
            if (c.gameObject->name() == "Wall") {
                out->push_back("contact");
                relative = c.relativeVelocity;
            }
        }
        void OnTriggerEnter(Collider&) override { out->push_back("trigger"); }
    };
    GameObject* wall = MakeBox("Wall", Vec3(3.5f, 1, 0), Vec3(1, 2, 4), 0.2f, 0.7f);
    (void)wall;
    // The zone spans x from 2.2 to 3.0 and the wall's near face is at 3.5 - 0.5 = 3.0, so the ball
    // meets the zone first.
    GameObject* zone = MakeBox("Zone", Vec3(2.6f, 0.5f, 0), Vec3(0.8f, 1, 4), 0, 0);
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Rigidbody* ball = MakeBall("Ball", OnCloth(0, 0));
    auto* o = ball->gameObject().AddComponent<Order>();
    o->out = &order;
    Step(h);
    ball->SetVelocity(Vec3(150, 0, 0)); // reaches both within one step
    Step(h);
    ASSERT_EQ(order, (std::vector<std::string>{"trigger", "contact"}));
    // The wall stands still, so the value is near -150 when taken before the hit. Taken after the
    // bounce it would be positive, because the ball is then moving back.
    EXPECT_LT(o->relative.x, -100.0f) << "the wall's velocity minus the ball's, before the bounce";
    EXPECT_LT(ball->velocity().x, 0.0f);
}

TEST(Contacts, EveryBehaviourOnBothObjectsHearsTheReport) {
    testsupport::Harness h;
    MakeRoom();
    Rigidbody* a = MakeBall("A", OnCloth(-1, 0));
    Rigidbody* b = MakeBall("B", OnCloth(0, 0));
    auto* first = a->gameObject().AddComponent<ContactLog>();
    auto* disabled = a->gameObject().AddComponent<ContactLog>();
    // Disabling a behaviour does not stop its contact reports: this log is expected to hear the
    // same hit as the enabled one beside it.
    disabled->SetEnabled(false);
    auto* other = b->gameObject().AddComponent<ContactLog>();
    Step(h);
    a->SetVelocity(Vec3(20, 0, 0));
    Step(h, 5);
    EXPECT_EQ(first->Count("enter", "B"), 1);
    EXPECT_EQ(disabled->Count("enter", "B"), 1);
    EXPECT_EQ(other->Count("enter", "A"), 1);
    ASSERT_NE(other->First("enter", "A"), nullptr);
    // Each side gets the other's velocity minus its own, so the same hit reads as positive for B
    // and negative for A.
    EXPECT_GT(other->First("enter", "A")->relativeVelocity.x, 10.0f);
    EXPECT_LT(first->First("enter", "B")->relativeVelocity.x, -10.0f);
    EXPECT_GT(other->First("enter", "A")->normal.x, 0.99f) << "from A towards B";
}

TEST(Contacts, AFullRackBreakEndsWithEveryBallRestingOnTheClothApart) {
    for (float speed : {110.0f, 168.0f}) {
        testsupport::Harness h;
        MakeRoom();
        std::vector<Rigidbody*> balls;
        // 0.8661 is just above half the square root of 3, the row spacing at which balls in a
        // triangle touch. With the extra 0.001 sideways, the rack starts without overlaps.
        const float dx = 2 * BALL_RADIUS * 0.8661f;
        for (int row = 0; row < 5; ++row)
            for (int i = 0; i <= row; ++i)
                balls.push_back(MakeBall("B" + std::to_string(balls.size()),
                                         OnCloth(7.0f + row * dx, (i - row * 0.5f) * (2 * BALL_RADIUS + 0.001f))));
        // Starting 0.02 off the rack's axis keeps the break from being symmetric.
        Rigidbody* cue = MakeBall("Cue", OnCloth(-8, 0.02f));
        balls.push_back(cue);
        Step(h);
        cue->SetVelocity(Vec3(speed, 0, 0));
        auto allAsleep = [&] {
            for (Rigidbody* rb : balls)
                if (!rb->IsSleeping()) return false;
            return true;
        };
        // True only if the whole set was asleep together within 45 simulated seconds.
        const bool rested = h.RunUntil(allAsleep, 45.0, STEP);
        // Prints position, velocity and spin for each ball still awake; it has to come before the
        // assertion, which ends the test.
        for (Rigidbody* rb : balls)
            if (!rb->IsSleeping())
                ADD_FAILURE() << rb->gameObject().name() << " p=" << rb->position().x << "," << rb->position().y << ","
                              << rb->position().z << " v=" << rb->velocity().x << "," << rb->velocity().y << ","
                              << rb->velocity().z << " w=" << rb->angularVelocity().x << ","
                              << rb->angularVelocity().y << "," << rb->angularVelocity().z;
        ASSERT_TRUE(rested) << speed;
        for (size_t i = 0; i < balls.size(); ++i) {
            const Vec3 p = balls[i]->position();
            EXPECT_NEAR(p.y, BALL_RADIUS, 0.02f) << i;
            EXPECT_LT(std::fabs(p.x), HALF_LENGTH - BALL_RADIUS + 0.02f) << i;
            EXPECT_LT(std::fabs(p.z), HALF_WIDTH - BALL_RADIUS + 0.02f) << i;
            // Starting at i + 1 checks each pair once. Resting balls may overlap by less than
            // 0.02.
            for (size_t j = i + 1; j < balls.size(); ++j)
                EXPECT_GT(glm::length(p - balls[j]->position()), 2 * BALL_RADIUS - 0.02f) << i << " " << j;
        }
    }
}

// The solver may push a ball off a cushion before it comes within the contact offset: that is still a hit, and it
// is reported once, whatever the gap the substep happened to leave.
TEST(Contacts, ASlowObliqueCushionHitIsReportedOnceAtAnyGap) {
    const Vec3 velocity(3.0f, 0.0f, 2.5f);
    for (int phase = 0; phase < 25; ++phase) {
        testsupport::Harness h;
        MakeRoom();
        // The 25 gaps run from 0.5 to 0.524, so the ball arrives at the cushion at a slightly
        // different point of a substep each time.
        const float gap = 0.5f + 0.001f * static_cast<float>(phase);
        Rigidbody* rb = MakeBall("Ball", OnCloth(0.0f, HALF_WIDTH - BALL_RADIUS - gap));
        auto* log = rb->gameObject().AddComponent<ContactLog>();
        Step(h);
        rb->SetVelocity(velocity);
        // The spin of a ball rolling without sliding: at the point touching the cloth it adds (-3,
        // 0, -2.5), which cancels the velocity.
        rb->SetAngularVelocity(Vec3(velocity.z, 0.0f, -velocity.x) / BALL_RADIUS);
        float away = 0.0f;
        for (int step = 0; step < 50; ++step) {
            Step(h);
            // The cushion is on the positive z side, so the lowest z velocity seen turns negative
            // only once the ball has come back off it.
            away = std::min(away, rb->velocity().z);
        }
        EXPECT_EQ(log->Count("enter", "WallFar"), 1) << "gap " << gap;
        EXPECT_LT(away, -0.5f) << "gap " << gap;
    }
}
