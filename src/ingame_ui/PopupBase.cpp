/*
 * Refreshes a popup's layout and cycles its image groups, both as coroutines. OnEnable starts a
 * refresh, which hides the canvas and camera, flips the button row off and on over several frames
 * and then shows them again. StartFade runs IFadeGroups, which steps through fadeGroups and has
 * Fade start one FadeImage routine per image. m_fadeAction holds the running cycle, so that
 * starting, stopping or resetting ends the old one first.
 */
#include "ingame_ui/PopupBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "ingame_ui/PopupButton.h"

#include <algorithm>

namespace Korvane::UI::Popup {

engine::GameObject& PopupBase::Root() const {
    return rootWarper ? *rootWarper.Get() : gameObject();
}

void PopupBase::Awake() {
    m_canvas = GetComponent<engine::ui::Canvas>();
}

void PopupBase::OnEnable() {
    RefreshUI(true);
}

void PopupBase::RefreshUI(bool changeBackground) {
    if (changeBackground && background) background->gameObject().SetActive(Root().activeInHierarchy());
    if (isActiveAndEnabled()) StartRoutine(IRefresh(2));
}

engine::Routine PopupBase::IRefresh(int routineLoops) {
    // Remembered so that each flip can be undone and the row ends as it began.
    const bool buttonsActive = buttonsRoot && buttonsRoot->activeSelf();
    if (m_canvas) m_canvas->SetEnabled(false);
    if (camera) camera->SetEnabled(false);
    // Each pass waits 1 + FRAME_REFRESH = 4 frames, so the two passes RefreshUI asks for keep the
    // popup hidden for 8.
    for (int i = 0; i < routineLoops; ++i) {
        if (buttonsRoot) buttonsRoot->SetActive(!buttonsActive);
        co_await engine::EndOfFrame{};
        if (buttonsRoot) buttonsRoot->SetActive(buttonsActive);
        for (int f = 0; f < FRAME_REFRESH; ++f)
            co_await engine::EndOfFrame{};
    }
    if (m_canvas) m_canvas->SetEnabled(true);
    if (camera) camera->SetEnabled(true);
}

// On an inactive view this just stops the old cycle, as no new one is started.
void PopupBase::StartFade(bool callFeedbacks) {
    StopRoutine(m_fadeAction);
    if (isActiveAndEnabled()) m_fadeAction = StartRoutine(IFadeGroups(fadeLoop, unscaleTime, callFeedbacks));
}

void PopupBase::StopFade() {
    StopRoutine(m_fadeAction);
    m_fadeAction = {};
}

// A negative index means the first group. An index past the end matches no group and leaves them
// all transparent.
void PopupBase::ResetFade(int index) {
    StopFade();
    index = std::max(index, 0);
    for (size_t i = 0; i < fadeGroups.size(); ++i)
        SetAlpha(fadeGroups[i], static_cast<int>(i) == index ? 1.0f : 0.0f);
}

void PopupBase::SetAlpha(FadeGroup& group, float alpha) {
    for (auto& image : group.affectImages)
        if (image) image->color.a = alpha;
}

engine::Routine PopupBase::FadeImage(engine::Ref<engine::ui::Image> image, float alpha, float duration, bool unscaled) {
    const float from = image ? image->color.a : alpha;
    float t = 0.0f;
    while (t < duration) {
        co_await engine::NextFrame{};
        const auto& time = engine::Time::Get();
        t += unscaled ? time.unscaledDeltaTime : time.deltaTime;
        // The image may be destroyed between frames, so it is tested again after each wait.
        if (!image) co_return;
        image->color.a = from + (alpha - from) * std::min(1.0f, t / duration);
    }
    if (image) image->color.a = alpha;
}

void PopupBase::Fade(FadeGroup* group, float alpha, float duration, bool unscaled) {
    if (!group) return;
    for (auto& image : group->affectImages) {
        if (!image) continue;
        // An inactive view cannot run the routine, so the final alpha is written at once, as it is
        // for a zero duration.
        if (duration <= 0.0f || !isActiveAndEnabled())
            image->color.a = alpha;
        else
            StartRoutine(FadeImage(image, alpha, duration, unscaled));
    }
}

engine::Routine PopupBase::IFadeGroups(bool loopGroups, bool unscaled, bool withFeedback) {
    for (auto& g : fadeGroups)
        SetAlpha(g, 0.0f);
    if (fadeGroups.empty()) {
        m_fadeAction = {};
        co_return;
    }
    size_t current = 0;
    SetAlpha(fadeGroups[current], 1.0f);
    if (withFeedback) fadeGroups[current].Visible();
    while (true) {
        // Without looping the cycle ends here with the last group fully visible, and clears its
        // own handle.
        if (!loopGroups && current + 1 == fadeGroups.size()) {
            m_fadeAction = {};
            co_return;
        }
        // With the default times a step lasts 2 + 1 = 3 seconds: the fade events fire at 2, and
        // the visible and invisible ones at 2.5, halfway through the cross-fade.
        co_await engine::WaitSeconds{fadeGroups[current].visibleTime};
        const size_t next = (current + 1) % fadeGroups.size();
        const float duration = fadeGroups[current].fadeDuration;
        // With one group the cycle fades that group into itself: the later fade wins.
        Fade(&fadeGroups[current], 0.0f, duration, unscaled);
        Fade(&fadeGroups[next], 1.0f, duration, unscaled);
        if (withFeedback) {
            fadeGroups[current].FadeOut();
            fadeGroups[next].FadeIn();
        }
        co_await engine::WaitSeconds{duration * 0.5f};
        if (withFeedback) {
            fadeGroups[current].Invisible();
            fadeGroups[next].Visible();
        }
        co_await engine::WaitSeconds{duration * 0.5f};
        current = next;
    }
}

} // namespace Korvane::UI::Popup
