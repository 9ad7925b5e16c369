// Unique names of cube objects: bracketed parts joined by separators, read part by part,
// split at the last part, escaped ("]" doubled inside a part) and unescaped ("&" and four
// hexadecimal digits stand for one code unit). Unique names come from requests and
// adapters alike, so every reading checks its input and reports a malformed name as the
// host exception (or as a code and message number when the caller asks for them). The
// small comparisons and the timestamp text that several subsystems share close the file.
#include <cstdint>
#include <cstdio>
#include <utility>

#include "core/BRNMessage.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXException.h"
#include "util/VOSKI18Nres.h"

namespace {

//! The marks of a unique name, taken once from the string table.
struct NameMarks {
    I18NString::CodeUnit open;
    I18NString::CodeUnit close;
    I18NString::CodeUnit separator;
    I18NString emptyPart;  //!< after an opening mark: an empty part, standing on its second unit
    I18NString emptyTail;  //!< ends what is left of a name whose last part followed an empty one

    static const NameMarks& get() {
        static const NameMarks marks = load();
        return marks;
    }

private:
    static NameMarks load() {
        auto unit = [](uint32_t id) {
            const I18NString& text = VOSKI18Nres::getString(id);
            BRN_ASSERT(text.length() == 1);
            return text[0];
        };
        NameMarks m{unit(OVRAStr::UniqueNameOpenMark), unit(OVRAStr::UniqueNameCloseMark),
                    unit(OVRAStr::PartSeparator), VOSKI18Nres::getString(OVRAStr::EmptyPartMark),
                    VOSKI18Nres::getString(OVRAStr::EmptyPartTail)};
        BRN_ASSERT(m.emptyPart.length() == 2 && m.emptyTail.length() == 1);
        return m;
    }
};

//! Hands a unique-name error to the caller when it asked for the numbers, else raises it
//! with the whole name as the message's one parameter.
int nameError(const I18NString& name, long errorCode, uint32_t messageNo, long* code, unsigned long* messageNumber,
              const char* operation) {
    if (code && messageNumber) {
        *code = errorCode;
        *messageNumber = messageNo;
        return 0;
    }
    HXException::CreateException(errorCode, OVRAMsg::CATALOGUE, messageNo, name).hurl(BRN_HERE, operation);
}

constexpr const char* NEXT_COMPONENT_OP = "OVRACommon::GetNextComponent()";

int hexDigit(I18NString::CodeUnit c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

}  // namespace

int OVRACommon::GetNextComponent(const I18NString& name, int& position, I18NString& component, long* code,
                                 unsigned long* messageNumber, int collapseEscapes) {
    const NameMarks& marks = NameMarks::get();
    const int32_t length = name.length();
    if (position < 0 || position > length) OVRA_INTERNAL_ERROR(NEXT_COMPONENT_OP);
    component = VOSKI18Nres::getString(OVRAStr::EmptyText);

    // A separator where a part should start is an empty part.
    if (position < length && name[position] == marks.separator) {
        position = position + 1 < length ? position + 1 : -1;
        return 1;
    }
    if (position >= length || name[position] != marks.open)
        return nameError(name, OVRAMsg::NAME_NO_OPEN_MARK_CODE, OVRAMsg::NameNoOpenMarkMsg, code, messageNumber,
                         NEXT_COMPONENT_OP);

    int32_t scan = position + 1;
    if (name.substr(scan, 2) == marks.emptyPart) {
        ++scan;
    } else {
        for (;;) {
            const int32_t closing = name.find(marks.close, scan);
            if (closing < 0)
                return nameError(name, OVRAMsg::NAME_NO_CLOSE_MARK_CODE, OVRAMsg::NameNoCloseMarkMsg, code,
                                 messageNumber, NEXT_COMPONENT_OP);
            component.append(name.substr(scan, closing - scan));
            if (closing + 1 < length && name[closing + 1] == marks.close) {
                component.append(collapseEscapes ? 1 : 2, marks.close);
                scan = closing + 2;
                continue;
            }
            scan = closing + 1;
            break;
        }
    }

    if (scan >= length) {
        position = -1;
        return 1;
    }
    if (name[scan] == marks.separator) {
        position = scan + 1 < length ? scan + 1 : -1;
        return 1;
    }
    return nameError(name, OVRAMsg::NAME_BAD_PART_END_CODE, OVRAMsg::NameBadPartEndMsg, code, messageNumber,
                     NEXT_COMPONENT_OP);
}

int OVRACommon::ExtractLastComponent(I18NString& name, I18NString& component, long* code,
                                     unsigned long* messageNumber, int collapseEscapes) {
    const NameMarks& marks = NameMarks::get();
    // Read aside: a name that cannot be split leaves both the name and the component as they were.
    I18NString part;
    I18NString last;
    int32_t lastStart = 0;
    int parts = 0;
    bool lastEmpty = false;
    bool beforeLastEmpty = false;
    for (int position = 0; position != -1; ++parts) {
        const int32_t start = position;
        if (!GetNextComponent(name, position, part, code, messageNumber, collapseEscapes)) return 0;
        beforeLastEmpty = lastEmpty;
        lastEmpty = part.empty();
        lastStart = start;
        std::swap(last, part);
    }
    // A one-part name has no parent part to leave behind.
    if (parts < 2)
        return nameError(name, OVRAMsg::NAME_NO_OPEN_MARK_CODE, OVRAMsg::NameNoOpenMarkMsg, code, messageNumber,
                         "OVRACommon::ExtractLastComponent()");

    I18NString parent = name.substr(0, name.decrementOffset(lastStart));
    // "[A]..[M]" leaves "[A]." behind, whose empty part would be lost; write it out as "[]".
    // One closing mark in either escape mode: a doubled one would read as an escaped mark.
    if (beforeLastEmpty && !parent.empty() && parent.substr(parent.length() - 1) == marks.emptyTail)
        parent.append(marks.open).append(marks.close);
    name = std::move(parent);
    component = std::move(last);
    return 1;
}

I18NString OVRACommon::EscapeClosingSquareBrackets(const I18NString& text) {
    const I18NString::CodeUnit close = NameMarks::get().close;
    I18NString escaped;
    escaped.units().reserve(static_cast<size_t>(text.length()) + 2);
    for (int32_t i = 0; i < text.length(); ++i) {
        escaped.append(text[i]);
        if (text[i] == close) escaped.append(close);
    }
    return escaped;
}

void OVRACommon::TranslateEscapes(I18NString& text) {
    constexpr I18NString::CodeUnit AMPERSAND = u'&';
    int32_t at = text.find(AMPERSAND);
    if (at < 0) return;

    // Built aside so that a malformed escape leaves the text as it was.
    I18NString translated(text.substr(0, at));
    while (at >= 0) {
        unsigned value = 0;
        for (int32_t i = 1; i <= 4; ++i) {
            const int digit = hexDigit(text.at(at + i));
            if (digit < 0)
                HXException::CreateException(OVRAMsg::BAD_ESCAPE_CODE, OVRAMsg::CATALOGUE, OVRAMsg::BadEscapeMsg)
                    .hurl(BRN_HERE, "OVRACommon::TranslateEscapes");
            value = value * 16 + static_cast<unsigned>(digit);
        }
        translated.append(static_cast<I18NString::CodeUnit>(value));
        const int32_t next = text.find(AMPERSAND, at + 5);
        translated.append(text.substr(at + 5, next < 0 ? I18NString::NPOS : next - (at + 5)));
        at = next;
    }
    text = std::move(translated);
}

int OVRACommon::Compare(unsigned int a, unsigned int b) {
    return a > b ? 1 : (a < b ? -1 : 0);
}

int OVRACommon::AreTimestampsEqual(const BRNTimestamp2& a, const BRNTimestamp2& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
                   a.second == b.second
               ? 1
               : 0;
}

void OVRACommon::FormatTimestampText(const BRNTimestamp2& timestamp, I18NString& out) {
    if (timestamp.isZero()) {
        out.clear();
        return;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.0000", timestamp.year, timestamp.month + 1,
                  timestamp.day, timestamp.hour, timestamp.minute, timestamp.second);
    out.append(text);
}

void OVRACommon::ResetColumnValue(VKColumnValue* value) {
    if (value) *value = VKColumnValue();
}
