#pragma once

#include "foundation/framework/Singleton.h"

// The server-full handler of online play: it waits disabled until the transport reports a full
// server, and would hide its popup once connected. No transport calls it in this build.
class MaxCCUController final : public Plimber::Singleton<MaxCCUController> {
public:
    void Awake() override;
    void Enable();
    void OnConnectedToMaster();

private:
    engine::Routine OnMaxCCURetry();
    engine::RoutineHandle m_retry;
};
