#pragma once
// A small stand-in for std::format, which the compiler in use lacks. Knows "{}", "{N}" and
// the specs "{:<N}" (left-aligned in N columns), "{:0NX}" and "{:X}" (upper-case hex),
// and "{{" / "}}" for literal braces.
#include <concepts>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

namespace zr::generator {

namespace textformat_detail {

struct Arg {
    std::string text;
    long long number = 0;
    bool isNumber = false;
};

template <typename T>
Arg toArg(const T& value)
{
    if constexpr (std::is_same_v<T, bool>) {
        return {value ? "true" : "false"};
    } else if constexpr (std::is_integral_v<T>) {
        return {std::to_string(value), static_cast<long long>(value), true};
    } else {
        return {std::string(std::string_view(value))};
    }
}

std::string applyStyle(const Arg& arg, std::string_view style);
std::string formatArgs(std::string_view pattern, const Arg* args, std::size_t count);

} // namespace textformat_detail

template <typename... Args>
std::string format(std::string_view pattern, const Args&... args)
{
    const textformat_detail::Arg list[] = {textformat_detail::toArg(args)..., {}};
    return textformat_detail::formatArgs(pattern, list, sizeof...(Args));
}

} // namespace zr::generator
