#pragma once

namespace scenes {

// The templates of the persistent controller ("Controller": the match-scene controller) and of its
// online-transport child ("MasterServerGUI": the transport, the match state holder, the messenger
// and the computer opponent).
class ControllerTemplates {
public:
    static constexpr const char* CONTROLLER = "Controller";
    static constexpr const char* MASTER_SERVER_GUI = "MasterServerGUI";

    static void Register();
};

} // namespace scenes
