#pragma once

#include "table/RpcArgument.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <variant>

// Reads a received argument list into typed values. A peer's list is untrusted: it must have
// exactly the expected kinds in order, finite numbers and texts of a sane length, or nothing is read.
namespace RpcUnpack {

constexpr size_t MAX_TEXT = 64 * 1024;

inline bool Sane(int) {
    return true;
}
inline bool Sane(bool) {
    return true;
}
inline bool Sane(float v) {
    return std::isfinite(v);
}
inline bool Sane(double v) {
    return std::isfinite(v);
}
inline bool Sane(const std::string& v) {
    return v.size() <= MAX_TEXT;
}
inline bool Sane(const engine::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool Sane(const engine::Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

template <class T> bool ReadOne(const RpcArguments& args, size_t index, T& out) {
    const T* value = std::get_if<T>(&args[index]);
    if (!value || !Sane(*value)) return false;
    out = *value;
    return true;
}

// From `first` on, the list holds exactly the kinds of `out...`.
template <class... Ts> bool From(const RpcArguments& args, size_t first, Ts&... out) {
    if (args.size() != first + sizeof...(Ts)) return false;
    [[maybe_unused]] size_t index = first;
    return (ReadOne(args, index++, out) && ...);
}

template <class... Ts> bool Read(const RpcArguments& args, Ts&... out) {
    return From(args, 0, out...);
}

} // namespace RpcUnpack
