// Fuzz target of unique-name reading: any text is read part by part, split at its last
// part, escaped and unescaped. Nothing may crash or escape but the host exception, the
// two ways of reporting an error must agree, a failed call must leave its input alone,
// and every name joined from parts must read back to exactly those parts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/OVRACommon.h"
#include "foundation/OVRAMessages.h"
#include "host/HXException.h"

namespace {

using Parts = std::vector<I18NString>;

void check(bool holds) {
    if (!holds) std::abort();
}

I18NString join(const Parts& parts) {
    I18NString name;
    for (size_t i = 0; i < parts.size(); ++i) {
        name += i ? ".[" : "[";
        name += OVRACommon::EscapeClosingSquareBrackets(parts[i]);
        name += "]";
    }
    return name;
}

//! Reads every part, taking errors in; answers the error code, 0 when the name read whole.
long split(const I18NString& name, Parts& parts, int collapse) {
    parts.clear();
    long code = 0;
    unsigned long message = 0;
    for (int position = 0; position != -1;) {
        I18NString part;
        if (!OVRACommon::GetNextComponent(name, position, part, &code, &message, collapse)) return code;
        parts.push_back(part);
    }
    return 0;
}

//! Reads every part, letting errors be raised; answers the raised code, 0 when none.
long splitRaising(const I18NString& name, int collapse) {
    try {
        for (int position = 0; position != -1;) {
            I18NString part;
            OVRACommon::GetNextComponent(name, position, part, nullptr, nullptr, collapse);
        }
    } catch (const HXException& e) {
        return e.getErrorCode();
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each byte is one code unit, with 0xff escaping the next two bytes as a raw unit, so
    // the marks are easy to reach and every code unit (lone surrogates too) is possible.
    I18NString name;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0xff && i + 2 < size) {
            name += static_cast<char16_t>(data[i + 1] << 8 | data[i + 2]);
            i += 2;
        } else {
            name += static_cast<char16_t>(data[i]);
        }
    }

    for (int collapse : {0, 1}) {
        Parts parts;
        const long code = split(name, parts, collapse);
        check(code == splitRaising(name, collapse));
        if (code != 0) continue;
        if (collapse) {
            // What reads can be written again, and the written form reads back alike.
            const I18NString joined = join(parts);
            Parts again;
            check(split(joined, again, 1) == 0 && again == parts);
            check(join(again) == joined);

            I18NString parent = joined;
            I18NString last;
            long extractCode = 0;
            unsigned long message = 0;
            const int answer = OVRACommon::ExtractLastComponent(parent, last, &extractCode, &message, 1);
            if (parts.size() < 2) {
                check(answer == 0 && parent == joined);
            } else {
                check(answer == 1 && last == parts.back());
                check(parent == join(Parts(parts.begin(), parts.end() - 1)));
            }
        }
    }

    // Splitting the input itself: a failure leaves it alone.
    {
        I18NString parent = name;
        I18NString last;
        long code = 0;
        unsigned long message = 0;
        if (!OVRACommon::ExtractLastComponent(parent, last, &code, &message, 1)) check(parent == name);
    }

    // Escaping adds one closing mark per closing mark.
    {
        int32_t marks = 0;
        for (int32_t i = 0; i < name.length(); ++i) marks += name[i] == u']';
        check(OVRACommon::EscapeClosingSquareBrackets(name).length() == name.length() + marks);
    }

    // Unescaping either succeeds or raises the escape error with the text unchanged.
    {
        I18NString text = name;
        try {
            OVRACommon::TranslateEscapes(text);
            check(text.length() <= name.length());
        } catch (const HXException& e) {
            check(e.getErrorCode() == OVRAMsg::BAD_ESCAPE_CODE && text == name);
        }
    }
    return 0;
}
