#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "foundation/framework/Singleton.h"

namespace engine {
class GameObject;
}

// The achievements, leaderboards and invitations buttons of the platform game services; without
// those services (this build) the buttons take themselves away.
class PlayServicesButton final : public Plimber::Singleton<PlayServicesButton> {
public:
    engine::Ref<engine::GameObject> m_tween;
    engine::Ref<engine::ui::Image> m_icon;
    bool m_state = false;

    bool state() const { return m_state; }

    void ShowAchievements();
    void ShowLeaderboards();
    void ShowInbox() {}
    void PlayButton() {}
    void SiginOut() {}

    void Awake() override;
};
