#pragma once

#include "foundation/framework/Singleton.h"

namespace engine::ui {
class Text;
class Image;
} // namespace engine::ui
namespace Plimber {
class TweenScaleU;
}

// The post-match copy of the invitation toasts; like the invitation singleton, gone as soon as it
// is created.
class GPGSInvitationPostMatchController final : public Plimber::Singleton<GPGSInvitationPostMatchController> {
public:
    Plimber::TweenScaleU* m_toastTween = nullptr;
    engine::ui::Text* m_toastLabel = nullptr;
    engine::ui::Image* m_toastTexture = nullptr;
    int invitesCount = 0;

    void Awake() override;
    void ShowInviteToast() {}
    void HideInviteToast() {}
    void AcceptToast() {}
    void RejectToast() {}
};
