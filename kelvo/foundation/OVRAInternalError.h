// The internal error: reports a broken invariant of the toolkit with the source file,
// the line and the name of the operation that found it (code -5050002). The caller's
// source text reaches the message as given; the toolkit's own raise sites make theirs
// from the file's path when they are compiled, without the build machine's folders.
#pragma once

#include <cstddef>
#include <string_view>

//! Raises the internal error with `sourceFile` as given; never returns.
[[noreturn]] void OVRAInternalError(const char* sourceFile, long line, const char* operationName);

//! The source name of a file: the path from the toolkit's or an adapter's folder on
//! ("kelvo/foundation/OVRAElement.cpp"), else the bare file name.
constexpr const char* OVRASourceName(const char* file) {
    if (!file) return "";
    const std::string_view path(file);
    std::size_t best = std::string_view::npos;
    for (const std::string_view marker : {std::string_view("kelvo/"), std::string_view("adapters/")}) {
        const std::size_t last = path.rfind(marker);
        if (last != std::string_view::npos && (best == std::string_view::npos || last > best)) best = last;
    }
    if (best != std::string_view::npos) return file + best;
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? file : file + slash + 1;
}

//! The source text of a raise site, made while it is compiled: the file's source name
//! without its extension ("kelvo/foundation/OVRAElement").
template <std::size_t N>
struct OVRASourceText {
    char text[N]{};

    consteval explicit OVRASourceText(const char (&file)[N]) {
        const char* from = OVRASourceName(file);
        const char* end = file + N - 1;
        for (const char* p = end; p > from && p[-1] != '/'; --p)
            if (p[-1] == '.') {
                end = p - 1;
                break;
            }
        for (std::size_t i = 0; from < end; ++i, ++from) text[i] = *from;
    }
};

#define OVRA_INTERNAL_ERROR(operation)                                 \
    OVRAInternalError(                                                 \
        [] {                                                           \
            static constexpr OVRASourceText source_text_(__FILE__);    \
            return source_text_.text;                                  \
        }(),                                                           \
        __LINE__, (operation))
