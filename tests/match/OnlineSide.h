#pragma once

#include "MatchTable.h"
#include "RelayLoopback.h"

#include "match/InGameServerController.h"

#include <memory>
#include <string>

namespace relaytest {

// One device of an online match: its engine, the persistent controller with the server object
// (the loopback's facade, the match state holder, the messenger), on a node of the loopback. The
// match scene loads when the relay server's pairing starts the game.
class OnlineSide {
public:
    OnlineSide(LoopbackNode& node, int id, const std::string& name) : node(node) {
        InGameGui::SetCurrent(&gui);
        engine::GameObject* controller = engine::GameObject::Create("Controller");
        engine::DontDestroyOnLoad(controller);
        menu = controller->AddComponent<Rackline::CustomMenu::MenuController>();
        menu->playWithAI = false;
        MenuControllerGenerator::SetController(menu);
        engine::GameObject* server = engine::GameObject::Create("Server", &controller->transform());
        server->SetActive(false);
        transport = server->AddComponent<LoopbackTransport>();
        holder = server->AddComponent<ServerController>();
        server->AddComponent<ServerMessenger>();
        server->SetActive(true);
        transport->gameName = name;
        holder->hasDetails = true;
        node.Host(*holder, *transport, id);
        scenes::RegisterAll();
    }
    ~OnlineSide() { InGameGui::SetCurrent(nullptr); }

    // The relay server, on its own object of this engine; it publishes nothing.
    ServerController& AddRelayServer() {
        engine::GameObject* object = engine::GameObject::Create("RelayServer");
        engine::DontDestroyOnLoad(object);
        object->SetActive(false);
        auto* serverTransport = object->AddComponent<LoopbackTransport>();
        serverTransport->publish = false;
        ServerController* server = object->AddComponent<ServerController>();
        object->SetActive(true);
        node.Host(*server, *serverTransport, ServerController::RELAY_SERVER);
        return *server;
    }

    // One frame: what arrived runs, the engine steps, the batches cross. False once the peer is gone.
    bool Frame() {
        node.Deliver();
        h.StepFrames(1, 0.02);
        return node.Exchange();
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (!Frame()) return false;
        }
        return done();
    }
    bool Frames(int count) {
        for (int i = 0; i < count; ++i)
            if (!Frame()) return false;
        return true;
    }

    CueController* cue() { return h.engine().FindObjectOfType<CueController>(); }
    BallController* ball(int id) {
        CueController* c = cue();
        return c && id < static_cast<int>(c->startBallControllers.size())
                   ? c->startBallControllers[static_cast<size_t>(id)]
                   : nullptr;
    }
    // Only the cue ball and the listed balls stay on the table, at the given spots.
    void Lay(const engine::Vec3& cueBall, const std::vector<std::pair<int, engine::Vec3>>& balls) {
        CueController* c = cue();
        for (BallController* b : std::vector<BallController*>(c->startBallControllers)) {
            if (b->id == 0) continue;
            bool kept = false;
            for (const auto& [id, at] : balls)
                kept |= id == b->id;
            if (kept) continue;
            b->gameObject().SetActive(false);
            std::erase(c->BallsInPlay, b);
        }
        ball(0)->ResetPosition(cueBall, true);
        for (const auto& [id, at] : balls)
            ball(id)->ResetPosition(at, true);
        // Past the break: its cushion rule is not in play.
        if (auto* referee = dynamic_cast<GameManager*>(c->gameManager.Get())) referee->isFirstShot = false;
    }
    bool TableReady() {
        CueController* c = cue();
        return c && c->enabled() && c->allIsSleeping;
    }

    testsupport::Harness h;
    matchtest::RecordingGui gui;
    LoopbackNode& node;
    Rackline::CustomMenu::MenuController* menu = nullptr;
    ServerController* holder = nullptr;
    LoopbackTransport* transport = nullptr;
};

// Where each ball of a table is: [count, then id, pocketed, position for each ball].
inline RpcArguments BallsReport(OnlineSide& side) {
    RpcArguments report;
    CueController* cue = side.cue();
    const int count = cue ? static_cast<int>(cue->startBallControllers.size()) : 0;
    report.reserve(1 + 3 * static_cast<size_t>(count));
    report.emplace_back(std::in_place_type<int>, count);
    for (int i = 0; i < count; ++i) {
        const BallController* ball = cue->startBallControllers[static_cast<size_t>(i)];
        report.emplace_back(std::in_place_type<int>, ball->id);
        report.emplace_back(std::in_place_type<bool>, ball->BallIsOut);
        report.emplace_back(std::in_place_type<engine::Vec3>, ball->transform().position());
    }
    return report;
}

struct BallState {
    int id = 0;
    bool out = false;
    engine::Vec3 position;
};

inline std::vector<BallState> ReadBallsReport(const RpcArguments& report) {
    std::vector<BallState> balls;
    const int count = std::get<int>(report.at(0));
    for (int i = 0; i < count; ++i) {
        const size_t at = 1 + 3 * static_cast<size_t>(i);
        balls.push_back({std::get<int>(report.at(at)), std::get<bool>(report.at(at + 1)),
                         std::get<engine::Vec3>(report.at(at + 2))});
    }
    return balls;
}

} // namespace relaytest
