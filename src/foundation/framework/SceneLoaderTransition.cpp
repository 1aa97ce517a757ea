/*
 * Plays one half of a transition at a time; a half cut short by a newer Play never reaches its
 * callback.
 */
#include "foundation/framework/SceneLoaderTransition.h"

void SceneLoaderTransition::Play(bool forward, std::function<void()> finish) {
    StopAllRoutines();
    StartRoutine(PlayHalf(forward, std::move(finish)));
}

engine::Routine SceneLoaderTransition::PlayHalf(bool forward, std::function<void()> finish) {
    engine::Routine half = forward ? ForwardUpdate() : BackwardUpdate();
    co_await half;
    if (finish) finish();
}
