#pragma once

#include "engine/core/Event.h"
#include "foundation/framework/Singleton.h"

#include <cstdint>
#include <vector>

namespace engine::ui {
class Text;
class Image;
} // namespace engine::ui
namespace Plimber {
class TweenScaleU;
}

// The platform invitations of online play. There is no platform service for them in this build:
// the singleton removes itself when created, so callers that test for it do nothing.
class GPGSInvitationController final : public Plimber::Singleton<GPGSInvitationController> {
public:
    enum class State {
        NONE = 0,
        WAITING_SENTINVITE = 1,
        WAITING_ACCEPTEDINVITE = 2,
        RESPONSE_REFUSEDINVITE = 3,
        RESPONSE_INVITERLEFT = 4,
        RESPONSE_GAMEINITFAILED = 5,
        RESPONSE_NOCURRENCY = 6,
        INITIALIZING_GAME = 7,
    };
    static constexpr const char* ROOMNAME = "{0}_playRoom{1}_{2}";
    static constexpr float CHECKINVITEDELAY = 15.0f;

    Plimber::TweenScaleU* m_toastTween = nullptr;
    engine::ui::Text* m_toastLabel = nullptr;
    engine::ui::Image* m_toastTexture = nullptr;
    State m_state = State::NONE;
    bool m_opponentReady = false;
    unsigned m_variant = 0;
    int invitesCount = 0;
    engine::Event<> onInvitationsListUpdated;
    float m_updateDelay = 0.0f;

    void Awake() override;

    // An invitation is under way, the older menu shows its versus screen, or matchmaking is joining.
    bool isBusy() const;
    void ResetStates(bool keepCurState);
    void QuickMatch(unsigned) {}
    void InvitationScreen(unsigned) {}
    void InboxScreen() {}
    void AllSetupSafeToLeave() {}
    void ShowInviteToast() {}
    void HideInviteToast() {}
    void AcceptToast() {}
    void RejectToast() {}
    // The byte 65, the number's 4 bytes, the time stamp's 8 (this machine's byte order); sent nowhere.
    static std::vector<uint8_t> SendMyValues(float number, int64_t timestamp);
    void ReceiveOtherValues(const std::vector<uint8_t>&) {}
};
