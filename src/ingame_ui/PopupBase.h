/*
 * Gives a popup view a layout refresh and an image cross-fade cycle, both run as coroutines on the
 * view itself. The refresh starts whenever the view is enabled, while the cycle waits for
 * StartFade and runs until StopFade, ResetFade or, without looping, its last group. The scene
 * parts are held as engine::Ref and may be left unset: the methods test those they use.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Camera;
class GameObject;
namespace ui {
class Animator;
class Canvas;
} // namespace ui
} // namespace engine

namespace Korvane::UI::Popup {

class PopupButton;

// Base of the popup view: the show/hide root, its background button, the layout refresh after a
// change, and a cycle of image groups that cross-fade one into the next.
class PopupBase : public engine::Behaviour {
public:
    // Frames to wait after each flip of the button row, before the next flip or before the popup
    // is shown again.
    static constexpr int FRAME_REFRESH = 3;

    // One step of the cycle: images that share an alpha, how long they stay and how long they take
    // to fade, in seconds.
    class FadeGroup {
    public:
        float visibleTime = 2.0f;
        float fadeDuration = 1.0f;
        std::vector<engine::Ref<engine::ui::Image>> affectImages;
        // In a step the current group fires onFadeOut and the next onFadeIn as the fade starts;
        // onInvisible and onVisible follow halfway through it.
        engine::Event<> onVisible, onInvisible, onFadeIn, onFadeOut;

        float VisibleTime() const { return visibleTime; }
        float FadeDuration() const { return fadeDuration; }
        const std::vector<engine::Ref<engine::ui::Image>>& AffectImages() const { return affectImages; }
        void Visible() { onVisible.Fire(); }
        void Invisible() { onInvisible.Fire(); }
        void FadeIn() { onFadeIn.Fire(); }
        void FadeOut() { onFadeOut.Fire(); }
        engine::Event<>& OnVisible() { return onVisible; }
        engine::Event<>& OnInvisible() { return onInvisible; }
        engine::Event<>& OnFadeIn() { return onFadeIn; }
        engine::Event<>& OnFadeOut() { return onFadeOut; }
    };

    engine::Ref<engine::GameObject> popupInstanceRoot;
    engine::Ref<engine::ui::Animator> animator;
    engine::Ref<engine::Camera> camera;
    std::string cameraTag;
    engine::Ref<engine::GameObject> rootWarper;
    engine::Ref<PopupButton> background;
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::GameObject> buttonsRoot;
    engine::Ref<PopupButton> closeButton, redCloseButton, confirmButton;
    std::vector<FadeGroup> fadeGroups;
    bool fadeLoop = true;
    // When true, image fades advance by unscaledDeltaTime, so they keep moving even with the time
    // scale at zero.
    bool unscaleTime = true;

    engine::ui::Canvas* Canvas() const { return m_canvas.Get(); }
    const engine::RoutineHandle& FadeAction() const { return m_fadeAction; }
    // The part that is shown and hidden: rootWarper, else the view's own object.
    engine::GameObject& Root() const;

    void RefreshUI(bool changeBackground = true);
    engine::Routine IRefresh(int routineLoops = 1);
    void StartFade(bool callFeedbacks = true);
    void StopFade();
    // The default of -1 is raised to 0, so a plain call stops the cycle and shows the first group.
    void ResetFade(int index = -1);
    engine::Routine IFadeGroups(bool loopGroups = true, bool unscaleTime = true, bool withFeedback = true);
    void Fade(FadeGroup* group, float alpha, float duration, bool unscaleTime = true);

    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine FadeImage(engine::Ref<engine::ui::Image> image, float alpha, float duration, bool unscaled);
    static void SetAlpha(FadeGroup& group, float alpha);

    // Filled in Awake from the view's own object; stays null if that has no Canvas.
    engine::Ref<engine::ui::Canvas> m_canvas;
    // Emptied by StopFade, and by the cycle itself when it runs out.
    engine::RoutineHandle m_fadeAction;
};

} // namespace Korvane::UI::Popup
