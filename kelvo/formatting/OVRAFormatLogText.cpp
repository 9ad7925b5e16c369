// Formatting-log messages: the fixed text with its placeholders filled, every outside
// argument through FormattingService::TextForLog.
#include "formatting/OVRAFormatLogText.h"

#include "formatting/OVRAFormatService.h"
#include "foundation/OVRAInternalError.h"

namespace OVRAFormat {

LogText::Argument::Argument(const I18NString& text) : m_shown(FormattingService::TextForLog(text)) {}

LogText::Argument::Argument(const char* text) : Argument(I18NString(text)) {}

LogText::Argument::Argument(const LogText& message) : m_shown(message.m_text) {}

LogText::LogText(const char* fixedText) : m_text(fixedText) {}

LogText::LogText(const char* fixedText, std::initializer_list<Argument> arguments) {
    const I18NString fixed(fixedText);
    // Only the fixed text is scanned, never the result, so a "%1" inside an argument's own text
    // stays as it is.
    for (int32_t i = 0; i < fixed.length(); ++i) {
        const char16_t c = fixed[i];
        // A "%" at the end or before anything but 1 to 9 is copied literally. One digit is read,
        // so "%10" is the first argument followed by "0".
        if (c == u'%' && i + 1 < fixed.length() && fixed[i + 1] >= u'1' && fixed[i + 1] <= u'9') {
            // For "%2" the index is '2' - '1' = 1, the second argument. The increment here steps
            // onto the digit, the loop's own steps past it.
            const size_t index = static_cast<size_t>(fixed[++i] - u'1');
            if (index >= arguments.size()) OVRA_INTERNAL_ERROR("OVRAFormat::LogText::LogText");
            m_text += arguments.begin()[index].m_shown;
        } else {
            m_text += c;
        }
    }
}

LogText LogText::WrittenXml(const I18NString& xml) {
    LogText message;
    message.m_text = FormattingService::XmlForLog(xml);
    return message;
}

LogText& LogText::operator+=(const LogText& more) {
    m_text += more.m_text;
    return *this;
}

}  // namespace OVRAFormat
