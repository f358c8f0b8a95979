#pragma once
// Text forms and store access of the preference variables.
#include <charconv>

#include "Engine/Core/Text.h"

namespace Quorvel::Data {

namespace detail {

inline std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

template <size_t N>
bool ParseFloats(std::string_view text, float (&out)[N]) {
    auto parts = Split(text, ':');
    if (parts.size() != N) {
        for (float& f : out) f = 0.f;
        return true;  // a wrong count reads as the zero value, by design
    }
    for (size_t i = 0; i < N; ++i)
        if (!Engine::Text::ParseFloat(parts[i], out[i])) return false;
    return true;
}

inline std::string F(float v) {
    return Engine::Text::General(v);
}

}  // namespace detail

template <class T>
std::string PrefsData::Serialize(const T& value) {
    if constexpr (std::is_same_v<T, bool>)
        return value ? "1" : "0";
    else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>)
        return std::to_string(value);
    else if constexpr (std::is_same_v<T, float>)
        return detail::F(value);
    else if constexpr (std::is_same_v<T, std::string>)
        return value;
    else if constexpr (std::is_same_v<T, Engine::Vector2>)
        return detail::F(value.x) + ":" + detail::F(value.y);
    else if constexpr (std::is_same_v<T, Engine::Vector3>)
        return detail::F(value.x) + ":" + detail::F(value.y) + ":" + detail::F(value.z);
    else if constexpr (std::is_same_v<T, Engine::Color>)
        return detail::F(value.r) + ":" + detail::F(value.g) + ":" + detail::F(value.b) + ":" +
               detail::F(value.a);
    else
        return "null";
}

template <class T>
bool PrefsData::Deserialize(std::string_view text, T& out) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
        int64_t v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size()) return false;
        if constexpr (std::is_same_v<T, bool>)
            out = v != 0;
        else if constexpr (std::is_same_v<T, int32_t>) {
            if (v < INT32_MIN || v > INT32_MAX) return false;
            out = static_cast<int32_t>(v);
        } else
            out = v;
        return true;
    } else if constexpr (std::is_same_v<T, float>) {
        return Engine::Text::ParseFloat(text, out);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = std::string(text);
        return true;
    } else if constexpr (std::is_same_v<T, Engine::Vector2>) {
        float f[2];
        if (!detail::ParseFloats(text, f)) return false;
        out = {f[0], f[1]};
        return true;
    } else if constexpr (std::is_same_v<T, Engine::Vector3>) {
        float f[3];
        if (!detail::ParseFloats(text, f)) return false;
        out = {f[0], f[1], f[2]};
        return true;
    } else if constexpr (std::is_same_v<T, Engine::Color>) {
        float f[4];
        if (!detail::ParseFloats(text, f)) return false;
        out = {f[0], f[1], f[2], f[3]};
        return true;
    } else {
        out = T{};
        return true;
    }
}

template <class T>
void PrefsData::SaveValuePrefs(const std::string& name, const T& value) {
    if constexpr (std::is_same_v<T, int32_t>)
        SetInt(name, value);
    else if constexpr (std::is_same_v<T, bool>)
        SetInt(name, value ? 1 : 0);
    else if constexpr (std::is_same_v<T, float>)
        SetFloat(name, value);
    else if constexpr (std::is_same_v<T, std::string>)
        SetString(name, value);
    else
        SetString(name, Serialize(value));
}

template <class T>
void PrefsData::SaveArrayPrefs(const std::string& name, const std::vector<T>& cells) {
    std::string text;
    for (const T& cell : cells) text += Serialize(cell) + cellArraySeparator;
    SetString(name, text);
}

template <class T>
T PrefsData::LoadValuePrefs(const std::string& name, const T& fallback) {
    if constexpr (std::is_same_v<T, int32_t>)
        return GetInt(name);
    else if constexpr (std::is_same_v<T, bool>)
        return GetInt(name) != 0;
    else if constexpr (std::is_same_v<T, float>)
        return GetFloat(name);
    else if constexpr (std::is_same_v<T, std::string>)
        return GetString(name);
    else {
        const std::string text = GetString(name);
        T out{};
        if (Deserialize(text, out)) return out;
        ReportUnparsable(name, text);
        return fallback;
    }
}

template <class T>
std::vector<T> PrefsData::LoadArrayPrefs(const std::string& name, const std::vector<T>& fallback) {
    const std::string text = GetString(name);
    auto pieces = detail::Split(text, cellArraySeparator.empty() ? '|' : cellArraySeparator.front());
    if (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
    std::vector<T> cells;
    cells.reserve(pieces.size());
    for (std::string_view piece : pieces) {
        T cell{};
        if (!Deserialize(piece, cell)) {
            ReportUnparsable(name, text);
            return fallback;
        }
        cells.push_back(std::move(cell));
    }
    return cells;
}

}  // namespace Quorvel::Data
