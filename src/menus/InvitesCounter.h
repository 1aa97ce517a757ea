#pragma once

#include "engine/core/Behaviour.h"

// The count badge of pending invitations; with no invitations in this build it does nothing.
class InvitesCounter final : public engine::Behaviour {};
