/*
 * Keeps one weak spot for the running match's holder, which empties when that holder is destroyed.
 */
#include "table/MatchStateHolder.h"

#include "engine/core/Ref.h"

namespace {
engine::Ref<MatchStateHolder> s_holder;
}

MatchStateHolder* MatchStateHolder::serverController() {
    return s_holder.Get();
}
void MatchStateHolder::SetServerController(MatchStateHolder* holder) {
    s_holder = holder;
}

void MatchStateHolder::OnDestroy() {
    // A holder already replaced must not clear its successor.
    if (s_holder.Get() == this) s_holder.Reset();
}
