/*
 * Builds log lines for the shared-instance templates, prefixed with the names of the base and of
 * the type. The debug switch is read on each call and the prefix is built only when it is on, but
 * the caller's message is put together either way.
 */
#pragma once

#include "engine/core/Log.h"
#include "foundation/framework/DebugU.h"
#include "foundation/framework/InternalObjectExtensions.h"

#include <string>
#include <string_view>

namespace Plimber::Internal {

// Log lines of the shared-instance kinds: "[Base`1<T>] ...", written only while debug logging is on.
template <class Base, class T> struct SingletonLog {
    static std::string TypeName() { return ObjectExtensions::GetClassLogPrefix<T>(EnclosingType::None); }
    static std::string Prefix() {
        return "[" + ObjectExtensions::GetClassLogPrefix<Base>(EnclosingType::None) + "<" + TypeName() + ">]";
    }
    static void Info(std::string_view message) {
        if (DebugU::enabled()) engine::Log::Info(Prefix() + std::string(message));
    }
    static void Warning(std::string_view message) {
        if (DebugU::enabled()) engine::Log::Warning(Prefix() + std::string(message));
    }
};

} // namespace Plimber::Internal
