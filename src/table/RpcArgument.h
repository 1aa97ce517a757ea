#pragma once

#include "engine/math/Vector.h"

#include <string>
#include <variant>
#include <vector>

// One argument of an online message, in the order the message lists them.
using RpcArgument = std::variant<int, bool, float, std::string, engine::Vec3, engine::Quat, double>;
using RpcArguments = std::vector<RpcArgument>;
