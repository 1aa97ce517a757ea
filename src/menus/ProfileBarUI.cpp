/*
 * Shows the profile's experience and the game services' picture on enabling; without such a
 * picture the image keeps the sprite it has.
 */
#include "menus/ProfileBarUI.h"

#include "data/Profile.h"
#include "services/GameServices.h"

namespace Korvane::UI {

void ProfileBarUI::OnEnable() {
    Profile* profile = Profile::current();
    if (!profile) return;
    if (xpBar) xpBar->SetValue(profile->expPercent());
    if (profilePicture)
        if (const engine::ui::Sprite* picture = Plimber::Game::GameServices::pictureSprite())
            profilePicture->sprite = picture;
}

} // namespace Korvane::UI
